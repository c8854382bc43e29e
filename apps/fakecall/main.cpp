// fakecall: the pretend video call on the desktop. See --help.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app.h"
#include "camera_choice.h"
#include "data_folders.h"
#include "options.h"
#include "version.h"

int main(int argc, char** argv) {
    // Blocks from 1 MiB (a screen's texture or pixels, a large picture) get pages of their own,
    // which go back to the system when freed, instead of a threshold that rises with each one
    // freed and leaves the next ones to the heap, where their pages stay resident once freed (a
    // backdrop hidden by the camera's first frame; see App::frame's trim). Lower, the GL driver's
    // own blocks would be mapped and unmapped too: some 13 ms more to the first frame at 128 KiB.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const std::vector<std::string> args(argv + 1, argv + argc);
    fakecall::Options options;
    try {
        options = fakecall::parseOptions(args);
    } catch (const fakecall::OptionError& e) {
        std::cerr << "fakecall: " << e.what() << '\n';
        return fakecall::kExitUsage;
    }
    if (options.help) {
        std::cout << fakecall::helpText();
        return fakecall::kExitOk;
    }
    if (options.version) {
        std::cout << "fakecall " << fakecall::kVersion << '\n';
        return fakecall::kExitOk;
    }
    if (options.listCameras) {
        fakecall::listCameras(std::cout);
        return fakecall::kExitOk;
    }
    try {
        fakecall::findDataFolders(options, fakecall::dataRoot(fakecall::programDir()));
    } catch (const fakecall::OptionError& e) {
        std::cerr << "fakecall: " << e.what() << '\n';
        return fakecall::kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "fakecall: " << e.what() << '\n';
        return fakecall::kExitFailed;
    }
    return fakecall::runApp(options, std::cerr);
}
