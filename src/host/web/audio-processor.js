// The sound device's side (after output-queue.js in the built audio-worklet.js): plays the
// mixer's blocks as the page posts them and reports what it played about twice a second.
class FakeCallOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = new OutputQueue(sampleRate);
    this.port.onmessage = (e) => this.queue.push(e.data);
    this.sinceReport = 0;
  }
  process(inputs, outputs) {
    const [left, right] = outputs[0];
    this.queue.fill(left, right);
    this.sinceReport += left.length;
    if (this.sinceReport >= sampleRate / 2) {
      this.sinceReport = 0;
      this.port.postMessage(this.queue.stats());
    }
    return true;
  }
}
registerProcessor('fakecall-output', FakeCallOutput);
