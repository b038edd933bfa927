// Linked before the node program: an abort (memory exhausted, a fault the
// runtime caught) ends it with 134, as SIGABRT ends the native program,
// never with a status that the program gives for one of its own outcomes.
Module['onAbort'] = function () {
  if (typeof process !== 'undefined') {
    process.exit(134);
  }
};

// A trap of the WebAssembly machine (a call through a bad function pointer,
// memory out of bounds) ends callMain with a RuntimeError, which the runtime
// would end with 1, a status of the program's own: it ends with 134 too,
// saying what failed. Every other end keeps its status.
Module['quit'] = function (status, toThrow) {
  if (typeof process === 'undefined') {
    throw toThrow;
  }
  if (typeof WebAssembly !== 'undefined' && toThrow instanceof WebAssembly.RuntimeError) {
    process.stderr.write('bindlist: ' + toThrow.message + '\n');
    process.exit(134);
  }
  process.exit(status);
};
