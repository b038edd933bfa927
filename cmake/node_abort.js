// Linked before the node program: an abort (memory exhausted, a fault the
// runtime caught) ends it with 134, as SIGABRT ends the native program,
// never with a status that the program gives for one of its own outcomes.
Module['onAbort'] = function () {
  if (typeof process !== 'undefined') {
    process.exit(134);
  }
};
