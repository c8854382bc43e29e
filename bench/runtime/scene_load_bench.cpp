// Loading a scene file whose objects refer to one another in a long chain (a component
// reference and a button binding per object), against the same objects without the links.
// 20,000 such objects come near the scene file's size limit.
#include <benchmark/benchmark.h>

#include <string>

#include "support/test_runtime.h"

namespace {

class Peer : public engine::Component {
public:
    engine::Ref<Peer> next;
    static void describe(engine::ClassBuilder<Peer>& c) {
        c.setting("next", &Peer::next);
        c.operation("go", &Peer::go);
    }
    void go() {}
};

std::string sceneOf(int objects, bool linked) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        const std::string next = "O" + std::to_string((i + 1) % objects);
        json += (i ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) + R"(", "components": [)";
        if (linked)
            json += R"({"class": "Peer", "settings": {"next": ")" + next +
                    R"("}}, {"class": "Button", "onClick": [{"object": ")" + next +
                    R"(", "class": "Peer", "operation": "go"}]}]})";
        else json += R"({"class": "Peer"}, {"class": "Button"}]})";
    }
    return json + "]}";
}

// One load of the scene (reading the file, checking it, making its objects) per iteration.
void load(benchmark::State& state, bool linked) {
    testing_support::TestRuntime rt;
    rt.classes().add<Peer>("Peer");
    rt.addScene("S", sceneOf(static_cast<int>(state.range(0)), linked));
    for (auto _ : state)
        if (!rt->loadScene("S")) state.SkipWithError("the scene did not load");
}

void BM_SceneLoad_LinkChain(benchmark::State& state) { load(state, true); }
void BM_SceneLoad_LinkChain_reference(benchmark::State& state) { load(state, false); }
BENCHMARK(BM_SceneLoad_LinkChain)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad_LinkChain_reference)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
