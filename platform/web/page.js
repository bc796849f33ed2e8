// The page's side of the browser build, run before the game's module starts: the game's
// arguments from the page's size, the settings the server may hand out, the page's
// lifecycle and the first touch. The documents folder is documents.js's.


(function () {
  // The display in the canvas's pixels at `ratio` of them to a CSS pixel, landscape.
  const displayAt = (ratio) => [Math.max(innerWidth, innerHeight), Math.min(innerWidth, innerHeight)]
    .map((side) => Math.max(16, Math.round(side * ratio)));
  // The canvas's pixels to a CSS pixel: the screen's own up to 2, the browser scaling the
  // canvas up on denser screens (measured with bench/web_bench.mjs: a phone's 3 cost the
  // frames their time, 2 keep 60 a second and look the same at a phone's size). Where 2
  // lands just past the size that takes the 3x pictures (a phone's 390 CSS pixels make 780,
  // and 768 take them), a little less, down to a tenth less, takes the 2x ones: less than
  // half their memory, at 4 % fewer pixels (measured likewise). The address may ask for
  // another budget (?pixels=N).
  const asked = Number(new URLSearchParams(location.search).get('pixels'));
  let budget = Math.min(asked > 0 ? asked : 2, window.devicePixelRatio || 1);
  if (budget > 1) {
    let lower = budget;
    while (pictureSuffix(displayAt(lower)) === '@3x' && lower > budget * 0.9) lower = Math.round(100 * lower - 1) / 100;
    if (pictureSuffix(displayAt(lower)) !== '@3x') budget = lower;
  }
  if (budget < (window.devicePixelRatio || 1))
    Object.defineProperty(window, 'devicePixelRatio', { get: () => budget });
  const ratio = window.devicePixelRatio || 1;
  const landscape = displayAt(ratio);
  Module.arguments = ['--data-dir', Module.documentsFolder, '--size', landscape[0] + 'x' + landscape[1]];
  // The address may name the random source's seed (?seed=N), as the desktop's --seed does.
  const seed = new URLSearchParams(location.search).get('seed');
  if (/^[0-9]{1,19}$/.test(seed || '')) Module.arguments.push('--seed', seed);
  Module.canvas = document.getElementById('canvas');
  Module.preRun = Module.preRun || [];
  const locate = (name) => (Module.locateFile ? Module.locateFile(name) : name);

  // A pack (scripts/web-pack.mjs): its bytes, then unpacked into the game's files.
  async function download(name) {
    const answer = await fetch(locate(name));
    if (!answer.ok) throw new Error(`${name}: ${answer.status}`);
    return new Uint8Array(await answer.arrayBuffer());
  }
  function unpackBytes(bytes) {
    const length = new DataView(bytes.buffer).getUint32(0, true);
    const header = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    let at = 4 + length;
    // (No destructuring here: emscripten's optimizer of this Debian release mangles it.)
    for (const entry of header.files) {
      const file = entry[0], size = entry[1];
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      FS.writeFile(file, bytes.subarray(at, at + size));
      at += size;
    }
  }
  const unpack = (name) => download(name).then(unpackBytes);

  // The picture size the game chooses for this display (platform/display/content_area.cpp):
  // only its pictures are fetched, the first screen's before the game starts and the rest
  // right after its first frame.
  function pictureSuffix(display) {
    const long = display[0], short = display[1];
    const width = 2 * long < 3 * short ? 480 : Math.ceil((320 * long) / short);
    const height = 2 * long > 3 * short ? 320 : Math.ceil((480 * short) / long);
    const scale = Math.min(long / width, short / height);
    return scale >= 2.4 ? '@3x' : scale >= 2 ? '@2x' : scale >= 1.5 ? '@1x' : '';
  }
  const fetchedPacks = new Set();
  let picturesComing = 0;
  // A pack of pictures, once; the game is told when it is in (or could not come, when the
  // pictures it lacks show as missing).
  function fetchPictures(name, bytes) {
    if (fetchedPacks.has(name)) return Promise.resolve();
    fetchedPacks.add(name);
    picturesComing++;
    return (bytes || download(name)).then(unpackBytes)
      .catch((error) => console.warn(`the pictures could not be fetched: ${error.message}`))
      .then(() => {
        picturesComing--;
        if (Module.calledRun) Module._fg_pictures_arrived(picturesComing);
      });
  }
  const suffix = pictureSuffix(landscape);
  // Asked for at once, beside the module's code (the game's files exist only once that has
  // arrived, in preRun).
  const firstPictures = download(`pictures${suffix}.pack`);
  firstPictures.catch(() => {});
  Module.preRun.push(function () {
    addRunDependency('pictures');
    fetchPictures(`pictures${suffix}.pack`, firstPictures).then(() => removeRunDependency('pictures'));
  });
  // A page that changes its size may need the pictures of another size.
  addEventListener('resize', () => {
    const size = [Math.max(innerWidth, innerHeight), Math.min(innerWidth, innerHeight)]
      .map((side) => Math.max(16, Math.round(side * (window.devicePixelRatio || 1))));
    const other = pictureSuffix(size);
    if (Module.calledRun) {
      fetchPictures(`pictures${other}.pack`);
      fetchPictures(`pictures-rest${other}.pack`);
    }
  });
  // After the first frame: the rest of the pictures and the sounds, whose lengths the game
  // knew from the start.
  function fetchTheRest() {
    fetchPictures(`pictures-rest${suffix}.pack`);
    unpack('sounds.pack')
      .then(() => Module._fg_sounds_arrived())
      .catch((error) => console.warn(`the sounds could not be fetched: ${error.message}`));
  }

  // A text has a character that the packed fonts lack: the large fonts are fetched (colour
  // emoji apart from the rest), once, and the texts drawn again with them.
  const fetching = new Set();
  Module.fontsWanted = function (character) {
    const emoji = character >= 0x1f000 || (character >= 0x2600 && character < 0x27c0);
    const folder = emoji ? '/fonts-emoji' : '/fonts-more';
    if (fetching.has(folder)) return;
    fetching.add(folder);
    unpack(`${folder.slice(1)}.pack`)
      .then(() => Module.ccall('fg_fonts_arrived', null, ['string'], [folder]))
      .catch((error) => console.warn(`more fonts could not be fetched: ${error.message}`));
  };

  // The packed fonts' fontconfig cache was made at build time (platform/web/font_cache_tool.cpp)
  // for their folder at this time; the folder is made anew on every visit, its files last.
  Module.onRuntimeInitialized = function () {
    FS.utime('/fonts', 1000, 1000);
  };

  // Settings the serving side hands out (the backend's address, say) take the place of
  // the packed ones; without them the packed settings hold.
  const servedSettings = fetch('settings.json', { cache: 'no-store' })
    .then((answer) => (answer.ok ? answer.text() : null))
    .catch(() => null);
  Module.preRun.push(function () {
    addRunDependency('settings');
    servedSettings.then((text) => {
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
    fetchTheRest();
    // The tab's icon, which the browser would fetch beside the game's first files.
    if (Module.build) document.querySelector('link[rel=icon]').href = locate('icons/192.png');
    // A published build keeps itself for offline play once the game runs.
    if (Module.buildId && 'serviceWorker' in navigator)
      navigator.serviceWorker.register(`sw.js?pictures=${encodeURIComponent(suffix)}`).catch((error) => console.warn(`no offline play: ${error.message}`));
  };
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
})();
