// The page's side of the browser build, run before the game's module starts: the game's
// arguments from the page's size, the settings the server may hand out, the page's
// lifecycle and the first touch. The documents folder is documents.js's.


(function () {
  // The display in the screen's own pixels, landscape.
  const ratio = window.devicePixelRatio || 1;
  const landscape = [Math.max(innerWidth, innerHeight), Math.min(innerWidth, innerHeight)]
    .map((side) => Math.max(16, Math.round(side * ratio)));
  Module.arguments = ['--data-dir', Module.documentsFolder, '--size', landscape[0] + 'x' + landscape[1]];
  Module.canvas = document.getElementById('canvas');
  Module.preRun = Module.preRun || [];

  // Settings the serving side hands out (the backend's address, say) take the place of
  // the packed ones; without them the packed settings hold.
  Module.preRun.push(function () {
    addRunDependency('settings');
    fetch('settings.json', { cache: 'no-store' })
      .then((answer) => (answer.ok ? answer.text() : null))
      .catch(() => null)
      .then((text) => {
        if (text) {
          FS.writeFile('/served-settings.json', text);
          Module.arguments.push('--settings', '/served-settings.json');
        }
        removeRunDependency('settings');
      });
  });

  // Hidden is suspended; a page that goes for good exits (a page kept for going back
  // only suspends).
  Module.watchPage = function () {
    document.addEventListener('visibilitychange', () => Module._fg_page_event(document.hidden ? 0 : 1));
    addEventListener('pagehide', (event) => Module._fg_page_event(event.persisted ? 0 : 2));
    addEventListener('pageshow', (event) => event.persisted && Module._fg_page_event(1));
  };

  // Reminders need the player's leave, asked at the first touch as browsers want.
  addEventListener('pointerdown', function ask() {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default')
      Notification.requestPermission().catch(() => {});
  }, { once: true });

  // Keys typed on a keyboard reach the game as key events (SDL keeps them out of this
  // input); an on-screen keyboard only fills the input, whose text goes to the game.
  const keyboard = document.getElementById('keyboard');
  keyboard.addEventListener('input', (event) => {
    if (event.inputType === 'deleteContentBackward') Module._fg_erased();
    else if (event.data) Module.ccall('fg_typed', null, ['string'], [event.data]);
    keyboard.value = '';
  });
  Module.showKeyboard = function (shown) {
    if (shown) keyboard.focus({ preventScroll: true });
    else keyboard.blur();
  };

  Module.onFirstFrame = function () {
    Module.firstFrameMs = performance.now();
    document.body.classList.add('running');
  };
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
})();
