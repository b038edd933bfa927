// Linked before the node program: node's own locale variables, which the
// runtime does not hand on by itself, so that the program speaks the
// user's language as a native one does.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  if (typeof process === 'undefined' || !process.env) {
    return;
  }
  for (const name of ['LC_ALL', 'LC_MESSAGES', 'LANG']) {
    if (process.env[name] !== undefined) {
      ENV[name] = process.env[name];
    } else {
      delete ENV[name];
    }
  }
}]);
