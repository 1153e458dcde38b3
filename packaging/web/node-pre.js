// Under node, for the tools only (the bench and the replay tool; paths given to them must be
// relative to the folder they start in). SDL2's browser code looks at
// the page when SDL starts (the gamepads, the listeners it adds to the window and the document):
// an empty page will do. Without threads SDL's dummy sound driver cannot run, so the tools play
// into a browser sound device that takes the sound and never asks for any.
if (typeof navigator === 'undefined') {
  globalThis.navigator = { userAgent: 'node', getGamepads: function () { return []; } };
}
if (typeof window === 'undefined') {
  var noPage = function () {};
  var element = { addEventListener: noPage, removeEventListener: noPage, style: {} };
  globalThis.window = globalThis;
  globalThis.addEventListener = noPage;
  globalThis.removeEventListener = noPage;
  globalThis.document = { addEventListener: noPage, removeEventListener: noPage,
                          querySelector: function () { return element; },
                          getElementById: function () { return element; } };
  globalThis.AudioContext = function () {
    this.sampleRate = 22050;
    this.state = 'running';
    this.currentTime = 0;
    this.destination = {};
  };
  AudioContext.prototype.createScriptProcessor = function () {
    return { connect: noPage, disconnect: noPage };
  };
  AudioContext.prototype.resume = function () { return Promise.resolve(); };
  AudioContext.prototype.suspend = function () { return Promise.resolve(); };
  AudioContext.prototype.close = function () { return Promise.resolve(); };
  // The files are node's, seen from the folder the tool starts in; the browser's save folder,
  // /saves, is made in memory.
  Module.preRun = [function () {
    ENV.SDL_AUDIODRIVER = 'emscripten';
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    FS.chdir('/host' + process.cwd());
    FS.mkdir('/saves');
  }];
}
