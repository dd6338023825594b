// The page around the engine: the birth moment form and the lunar form of the chart window
// with their checks and messages, the chart picture with its layers and viewing year, the
// explanation of the birth moment, the link, print and save, and the people list.
//
// Scripting: window.orvan.ready resolves once the engine has loaded; then
// window.orvan.cast(line) takes the object of one `orvan-cli batch` line (lunar or birth
// keys, or its JSON text), shows that chart and returns what `orvan-cli batch --layers`
// writes for the line, its "\n" included (the layers of the viewing year in the page's
// field, the current year unless changed); window.orvan.lastChart is that text for the
// chart shown (null before one). A line the engine refuses returns the error line `orvan-cli
// batch` writes ({"error":"line 1: <reason>"}), and window.orvan.lastRefusal is then
// {field, value, accepted, reason} (null after a chart).
'use strict';

(function () {
  // The birth data of a new window; the members keep what was read last.
  const kInitial = {
    name: '', sex: 'Nam', lunarDay: '1', lunarMonth: '1', yearStem: 'Giap', yearBranch: 'Ti',
    hour: '11:00 - 12:59 (Ti)', solarDay: 1, solarMonth: 1, solarYear: 0,
  };
  // The keys of a batch line the lunar form fills, in the command's order.
  const kLineKeys = ['name', 'sex', 'lunarDay', 'lunarMonth', 'yearStem', 'yearBranch', 'hour'];
  // The birth form's keys, in the command's order; the last four behind "more".
  const kBirthKeys = ['date', 'time', 'place', 'utcOffset', 'hourBasis', 'lateTi', 'calendar', 'leap'];
  const kBirthLineKeys = ['date', 'time', 'place', 'longitude', 'latitude', 'zone', ...kBirthKeys.slice(3)];
  // Which field a refusal of a birth line is about, by the words of the reason.
  const kBirthReasons = [
    // field       reason
    ['date',      /^"date"|is not a date|outside the calendar tables/],
    ['time',      /^"time"|the time must|never happened/],
    ['utcOffset', /^"utcOffset"/],
    ['hourBasis', /^"hourBasis"/],
    ['lateTi',    /^"lateTi"/],
    ['calendar',  /^"calendar"/],
    ['leap',      /^"leap"/],
    ['place',     /place|parallel|coordinates|longitude|latitude/],
  ];

  // The window's reading order and checks. A failed check stops the reading there: a text
  // too long, or an integer out of range, is stored first; a text that is no integer is not.
  const kBindings = [
    // member        check
    ['yearStem',   null],
    ['yearBranch', { maxChars: 4 }],
    ['solarDay',   { low: 1, high: 31 }],
    ['lunarDay',   { maxChars: 2 }],
    ['lunarMonth', { maxChars: 2 }],
    ['solarMonth', { low: 1, high: 12 }],
    ['name',       null],
    ['sex',        null],
    ['hour',       null],
    ['solarYear',  { low: 0, high: 2985 }],
  ];
  const tooLong = (n) => `Please enter no more than ${n} characters.`;
  const notAnInteger = 'Please enter an integer.';
  const outOfRange = (low, high) => `Please enter an integer between ${low} and ${high}.`;

  const $ = (id) => document.getElementById(id);
  const members = { ...kInitial };
  let engine = null;
  let lists = {};
  let lastChart = null;
  let lastSvg = '';
  let firstChartMs = null;
  let lastLine = null;
  let lastRefusal = null;

  // Whole-text decimal integer with blanks around it, within 32 bits; else none.
  function parseInteger(text) {
    const t = text.trim();
    if (!/^[+-]?\d+$/.test(t)) return null;
    const value = Number(t);
    return value >= -2147483648 && value <= 2147483647 ? value : null;
  }

  // The window's Read controls: null, or the failure to report.
  function readControls() {
    for (const [member, check] of kBindings) {
      const text = $(member).value;
      if (check && 'low' in check) {
        const value = parseInteger(text);
        if (value === null) return { control: member, message: notAnInteger };
        members[member] = value;
        if (value < check.low || value > check.high)
          return { control: member, message: outOfRange(check.low, check.high) };
      } else {
        members[member] = text;
        if (check && text.length > check.maxChars) return { control: member, message: tooLong(check.maxChars) };
      }
    }
    return null;
  }

  // The window's Show members: a field with a list shows the first item that begins with
  // the text, ignoring case, else the text itself.
  function showMembers() {
    for (const [member] of kBindings) {
      const text = String(members[member]);
      const items = lists[member] || [];
      const lower = text.toLowerCase();
      const item = items.find((i) => i.toLowerCase().startsWith(lower));
      $(member).value = item !== undefined ? item : text;
    }
  }

  // The window's message box: one at a time, each with what to do once OK is pressed. A
  // message stays current until its close event has run, which comes after the box shuts.
  const messages = [];
  let showing = false;
  function showNextMessage() {
    if (messages.length === 0 || showing) return;
    showing = true;
    $('message-text').textContent = messages[0].text;
    $('message').showModal();
  }
  function messageBox(text, then) {
    messages.push({ text, then });
    showNextMessage();
  }
  $('message').addEventListener('close', () => {
    showing = false;
    const { then } = messages.shift();
    if (then) then();
    showNextMessage();
  });

  // Reads the form as the window does; a failure is reported and its field focused.
  function updateFromForm() {
    const failure = readControls();
    if (!failure) return true;
    messageBox(failure.message, () => {
      const field = $(failure.control);
      field.focus();
      field.select();
    });
    return false;
  }

  function viqr(text) { return engine.viqr(text); }

  function viewingYear() { return $('viewingYear').value.trim(); }

  // The birth form as a batch line: name and sex from the form above, the option keys
  // only when chosen.
  function birthLine() {
    const line = { name: $('name').value, sex: $('sex').value };
    for (const key of kBirthKeys) {
      const value = $(key).value;
      if (value !== '' || key === 'date' || key === 'time' || key === 'place') line[key] = value;
    }
    return line;
  }
  const isBirthLine = (fields) => kBirthLineKeys.some((k) => k in fields);

  // The moment explained, from the same resolver as the chart's line.
  function showBirth(fields) {
    const panel = $('birth-explain');
    if (!isBirthLine(fields)) { panel.hidden = true; return; }
    const moment = JSON.parse(engine.birth(JSON.stringify(fields)));
    if (moment.error !== undefined) { panel.hidden = true; return; }
    const rows = [
      ["Gio*` -do^`ng ho^`", `${moment.clockTime} (UTC${moment.utcOffset})`],
      ['Gio*` chua^?n', moment.standardTime],
      ['Gio*` ma(.t tro*`i', moment.solarTime],
      ['Li.ch', moment.calendar],
      ['Gio*` sinh', viqr(moment.hour)],
    ];
    $('birth-times').replaceChildren(...rows.flatMap(([caption, value]) => [
      Object.assign(document.createElement('dt'), { textContent: viqr(caption) }),
      Object.assign(document.createElement('dd'), { textContent: value }),
    ]));
    // Shown in Vietnamese; the engine's English, as the command line writes it, kept beside.
    const item = (english) => {
      const li = Object.assign(document.createElement('li'), { textContent: engine.vi(english) });
      li.dataset.english = english;
      return li;
    };
    $('birth-steps').replaceChildren(...moment.steps.map(item));
    $('birth-warnings').replaceChildren(...moment.warnings.map(item));
    panel.hidden = false;
  }

  function lineOf(source) {
    const line = {};
    for (const key of kLineKeys) line[key] = String(source[key]);
    return line;
  }

  // The fragment carries the line's keys (lunar or birth) and the viewing year, so the
  // link reproduces the chart; browsers never send the fragment to a server.
  function fragmentOf(line) {
    const entries = Object.entries(line).map(([k, v]) => [k, String(v)]);
    return '#' + new URLSearchParams([...entries, ['viewingYear', viewingYear()]]).toString();
  }
  function lineOfFragment(hash) {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const line = {};
    for (const [key, value] of params) {
      if (key === 'viewingYear') $('viewingYear').value = value; else line[key] = value;
    }
    return Object.keys(line).length ? line : null;
  }

  // Each palace (and the centre) as a picture of its own, cut from the whole one by the
  // frame of its cell.
  function stackOf(svgText) {
    const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
    const root = doc.documentElement;
    const style = root.querySelector('style');
    const groups = [root.querySelector('g.centre')];
    for (const branch of ['Ty', 'Ngo', 'Mui', 'Than', 'Dau', 'Tuat', 'Hoi', 'Ti', 'Suu', 'Dan', 'Mao', 'Thin'])
      groups.push(root.querySelector(`g.palace[data-branch="${branch}"]`));
    const stack = document.createDocumentFragment();
    for (const g of groups) {
      if (!g) continue;
      const cell = document.importNode(g, true);
      const rect = cell.querySelector('rect');
      const [x, y, w] = ['x', 'y', 'width'].map((a) => Number(rect.getAttribute(a)));
      let h = Number(rect.getAttribute('height'));
      if (cell.classList.contains('centre')) {
        // The centre spans four cells but fills the top left one: its frame shrinks to it.
        const bottom = Math.max(...[...cell.querySelectorAll('text')].map((t) => Number(t.getAttribute('y'))));
        h = Math.min(h, bottom - y + 24);
        rect.setAttribute('width', String(w / 2));
        rect.setAttribute('height', String(h));
      }
      const width = Number(rect.getAttribute('width'));
      const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
      svg.setAttribute('viewBox', `${x - 1} ${y - 1} ${width + 2} ${h + 2}`);
      svg.setAttribute('xml:space', 'preserve');
      svg.appendChild(document.importNode(style, true));
      svg.appendChild(cell);
      stack.appendChild(svg);
    }
    return stack;
  }

  function showPicture(svgText) {
    lastSvg = svgText;
    $('chart').innerHTML = svgText.replace(/^<\?xml[^>]*>\s*/, '');
    $('chart-stack').replaceChildren(stackOf(svgText));
  }

  // Casts one batch line and shows the outcome: a chart, the rejection message, or the
  // reason a bad line was refused.
  function cast(line) {
    if (!engine) throw new Error('orvan: the engine is not loaded yet (await orvan.ready)');
    const text = typeof line === 'string' ? line : JSON.stringify(line);
    const out = engine.cast(text, viewingYear());
    if (out === '') {
      // The viewing year was refused, as the command refuses its --viewing-year.
      const reason = engine.error().trim().replace(/^orvan-cli batch: /, '').replace(/ \(try .*\)$/, '');
      messageBox(reason, () => $('viewingYear').focus());
      return out;
    }
    lastLine = line;
    const object = JSON.parse(out);
    lastRefusal = object.error !== undefined && engine.refusal() !== '' ? JSON.parse(engine.refusal()) : null;
    if (object.error !== undefined) {
      $('status').textContent = object.error.replace(/^(line \d+: )(.*)$/s, (all, at, reason) => at + engine.vi(reason));
      $('birth-explain').hidden = true;
      return out;
    }
    if (object.result === 'Rejected') {
      $('status').textContent = '';
      messageBox(viqr(object.message));
      return out;
    }
    $('status').textContent = '';
    showPicture(engine.svg());
    showBirth(objectOf(line));
    lastChart = out;
    $('link').href = fragmentOf(objectOf(line));
    if (firstChartMs === null) firstChartMs = performance.now();
    return out;
  }

  // A refusal of the engine, in Vietnamese where the page has the sentence, with the refused
  // field focused (or `fallback` when the reason names no field of the page).
  function showRefusal(reason, fallback) {
    const id = lastRefusal && $(lastRefusal.field) ? lastRefusal.field : fallback;
    messageBox(engine.vi(reason), () => {
      const field = $(id);
      if (!field) return;
      if (field.closest('details')) field.closest('details').open = true;
      field.focus();
      if (field.select) field.select();
    });
  }

  // The window's chart command: read (a failed check is reported, the chart is still
  // cast from the members as they stand), cast, and on a chart show the members; a field
  // the engine refuses is reported and focused.
  function onCast(event) {
    event.preventDefault();
    const read = updateFromForm();
    const out = JSON.parse(cast(lineOf(members)));
    if (out.result === 'Accepted') showMembers();
    if (out.error !== undefined && read) showRefusal(out.error.replace(/^line \d+: /, ''), 'lunarDay');
  }

  // The birth form's command: the line goes to the engine, which checks it as the command
  // does; a refusal is shown with the command's reason and its field focused.
  function onCastBirth() {
    const line = birthLine();
    const out = cast(line);
    if (out === '') return;
    const object = JSON.parse(out);
    if (object.error !== undefined) {
      const reason = object.error.replace(/^line \d+: /, '');
      const match = kBirthReasons.find(([, pattern]) => pattern.test(reason));
      showRefusal(reason, match ? match[0] : 'date');
    } else if (object.result === 'Accepted') {
      members.name = line.name;
      members.sex = line.sex;
      showMoment(line);
    }
  }

  // The lunar form shows what a birth moment came to.
  function showMoment(line) {
    const moment = JSON.parse(engine.birth(JSON.stringify(line)));
    if (moment.error !== undefined) return;
    for (const key of ['lunarDay', 'lunarMonth', 'yearStem', 'yearBranch', 'hour']) members[key] = moment[key];
    showMembers();
  }

  function onConvert() {
    updateFromForm();
    const m = members;
    const out = JSON.parse(engine.convert(m.solarDay, m.solarMonth, m.solarYear,
      m.lunarDay, m.lunarMonth, m.yearStem, m.yearBranch));
    for (const key of ['lunarDay', 'lunarMonth', 'yearStem', 'yearBranch']) m[key] = out[key];
    const show = () => showMembers();
    if (out.message) messageBox(out.message, show); else show();
  }

  // The line as an object, {} when it is none (the engine then says why).
  function objectOf(line) {
    let value = line;
    if (typeof line === 'string') {
      try { value = JSON.parse(line); } catch (e) { value = null; }
    }
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : {};
  }

  // A line from a script, the link or the people list: the form shows its fields (a key
  // it lacks takes its initial value), then its chart is cast from the line itself.
  function castIntoForm(line) {
    if (!engine) throw new Error('orvan: the engine is not loaded yet (await orvan.ready)');
    const fields = objectOf(line);
    for (const key of kLineKeys) members[key] = typeof fields[key] === 'string' ? fields[key] : kInitial[key];
    for (const key of kBirthKeys) $(key).value = fields[key] === undefined ? '' : String(fields[key]);
    showMembers();
    const out = cast(line);
    if (isBirthLine(fields) && out !== '' && JSON.parse(out).result === 'Accepted') showMoment(fields);
    return out;
  }

  // --- Save and print ---------------------------------------------------------------

  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }

  function chartFileName(ext) {
    const who = (members.name || 'chart').replace(/[^\p{L}\p{N}_-]+/gu, '_');
    return `${who}.${ext}`;
  }

  const kPictureFont = "'Liberation Mono','DejaVu Sans Mono',monospace";

  // The picture drawn on a canvas at twice its size; resolves with the PNG blob.
  function pngOf(svgText) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth * 2;
        canvas.height = image.naturalHeight * 2;
        const g = canvas.getContext('2d');
        g.fillStyle = '#fff';
        g.fillRect(0, 0, canvas.width, canvas.height);
        g.drawImage(image, 0, 0, canvas.width, canvas.height);
        canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
      };
      image.onerror = () => reject(new Error('the picture did not load'));
      // The font the page shows the picture in (see style.css), so marks stay on their letters.
      const shown = svgText.replace('</style>', `text{font-family:${kPictureFont}}</style>`);
      image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(shown);
    });
  }

  // --- People list (IndexedDB) -------------------------------------------------------

  // A person: the keys of a batch line, then notes, tags and id; one per line on export.
  const kPersonTexts = [...kLineKeys, 'notes'];
  let dbPromise = null;
  function db() {
    if (!dbPromise) {
      dbPromise = new Promise((resolve, reject) => {
        const open = indexedDB.open('orvan', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('people', { keyPath: 'id' });
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
    }
    return dbPromise;
  }
  async function store(mode, work) {
    const d = await db();
    return new Promise((resolve, reject) => {
      const tx = d.transaction('people', mode);
      const request = work(tx.objectStore('people'));
      tx.oncomplete = () => resolve(request && request.result);
      tx.onerror = () => reject(tx.error);
    });
  }
  const allPeople = () => store('readonly', (s) => s.getAll());
  const putPeople = (people) => store('readwrite', (s) => { for (const p of people) s.put(p); });
  const deletePerson = (id) => store('readwrite', (s) => s.delete(id));

  function newId() {
    if (crypto.randomUUID) return crypto.randomUUID();
    return Date.now().toString(36) + Math.random().toString(36).slice(2);
  }

  // A person in the fixed key order; null when `record` is no person.
  function personOf(record) {
    if (record === null || typeof record !== 'object' || Array.isArray(record)) return null;
    const person = {};
    for (const key of kPersonTexts) {
      const value = record[key] === undefined ? (kInitial[key] ?? '') : record[key];
      if (typeof value !== 'string') return null;
      person[key] = value;
    }
    const tags = record.tags === undefined ? [] : record.tags;
    if (!Array.isArray(tags) || !tags.every((t) => typeof t === 'string')) return null;
    person.tags = tags;
    if (record.id !== undefined && (typeof record.id !== 'string' || record.id === '')) return null;
    person.id = record.id || newId();
    return person;
  }

  function toJsonLines(people) {
    return people.map((p) => JSON.stringify(personOf(p)) + '\n').join('');
  }
  // Every line that holds a person; the numbers of the lines that do not.
  function fromJsonLines(text) {
    const people = [];
    const bad = [];
    text.split('\n').forEach((raw, i) => {
      const line = raw.replace(/\r$/, '');
      if (line === '') return;
      let person = null;
      try { person = personOf(JSON.parse(line)); } catch (e) { person = null; }
      if (person) people.push(person); else bad.push(i + 1);
    });
    return { people, bad };
  }

  async function showPeople() {
    const people = (await allPeople()).sort((a, b) => a.name.localeCompare(b.name, 'vi'));
    const list = $('people-list');
    list.replaceChildren();
    for (const p of people) {
      const li = document.createElement('li');
      const who = document.createElement('span');
      who.className = 'who';
      who.textContent = `${p.name || '—'} · ${p.yearStem} ${p.yearBranch} · ${p.lunarDay}/${p.lunarMonth}` +
        (p.tags.length ? ` · ${p.tags.join(', ')}` : '') + (p.notes ? ` · ${p.notes}` : '');
      const open = document.createElement('button');
      open.type = 'button';
      open.textContent = viqr('Mo*?');
      open.addEventListener('click', () => {
        $('notes').value = p.notes;
        $('tags').value = p.tags.join(', ');
        castIntoForm(lineOf(p));
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = viqr("Xo'a");
      remove.addEventListener('click', async () => { await deletePerson(p.id); await showPeople(); });
      li.append(who, open, remove);
      list.appendChild(li);
    }
  }

  async function onSavePerson() {
    updateFromForm();
    const tags = $('tags').value.split(',').map((t) => t.trim()).filter((t) => t !== '');
    await putPeople([personOf({ ...lineOf(members), notes: $('notes').value, tags })]);
    await showPeople();
  }

  async function onExport() {
    download('people.jsonl', new Blob([toJsonLines(await allPeople())], { type: 'application/jsonl' }));
  }

  async function onImport(event) {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    const { people, bad } = fromJsonLines(await file.text());
    await putPeople(people);
    $('people-status').textContent = bad.length ? `${viqr('Do`ng lo^~i')}: ${bad.join(', ')}` : '';
    await showPeople();
  }

  // --- Start ---------------------------------------------------------------------------

  function fillLists() {
    for (const [key, items] of Object.entries(lists)) {
      const datalist = $(`list-${key}`);
      if (!datalist) continue;
      datalist.replaceChildren(...items.map((i) => Object.assign(document.createElement('option'), { value: i })));
    }
  }

  function showViqrTexts() {
    for (const el of document.querySelectorAll('[data-viqr]')) el.textContent = viqr(el.textContent);
    document.documentElement.classList.remove('loading');
  }

  const ready = OrvanModule().then((m) => {
    engine = {
      svg: m.cwrap('orvan_svg', 'string', []),
      viqr: m.cwrap('orvan_viqr', 'string', ['string']),
      convert: m.cwrap('orvan_convert', 'string',
        ['number', 'number', 'number', 'string', 'string', 'string', 'string']),
      cast: m.cwrap('orvan_cast', 'string', ['string', 'string']),
      error: m.cwrap('orvan_error', 'string', []),
      refusal: m.cwrap('orvan_refusal', 'string', []),
      birth: m.cwrap('orvan_birth', 'string', ['string']),
      places: m.cwrap('orvan_places', 'string', ['string']),
      vi: m.cwrap('orvan_vi', 'string', ['string']),
    };
    lists = JSON.parse(m.cwrap('orvan_lists', 'string', [])());
    fillLists();
    for (const key of ['hourBasis', 'lateTi', 'calendar', 'leap']) {
      $(key).replaceChildren(...['', ...lists[key]].map((w) => Object.assign(document.createElement('option'), { value: w, textContent: w || '—' })));
    }
    $('viewingYear').value = String(new Date().getFullYear());
    showViqrTexts();
    showMembers();
    $('lunar-form').addEventListener('submit', onCast);
    $('convert').addEventListener('click', onConvert);
    $('cast-birth').addEventListener('click', onCastBirth);
    $('place').addEventListener('input', () => {
      const names = JSON.parse(engine.places($('place').value));
      $('list-place').replaceChildren(...names.map((n) => Object.assign(document.createElement('option'), { value: n })));
    });
    const recast = () => { if (lastLine !== null) cast(lastLine); };
    $('view-year').addEventListener('click', recast);
    $('viewingYear').addEventListener('keydown', (e) => { if (e.key === 'Enter') recast(); });
    $('print').addEventListener('click', () => window.print());
    $('save-svg').addEventListener('click', () => {
      if (lastSvg) download(chartFileName('svg'), new Blob([lastSvg], { type: 'image/svg+xml' }));
    });
    $('save-png').addEventListener('click', async () => {
      if (lastSvg) download(chartFileName('png'), await pngOf(lastSvg));
    });
    $('person-save').addEventListener('click', onSavePerson);
    $('people-export').addEventListener('click', onExport);
    $('people-import').addEventListener('change', onImport);
    window.addEventListener('hashchange', () => {
      const line = lineOfFragment(location.hash);
      if (line) castIntoForm(line);
    });
    castIntoForm(lineOfFragment(location.hash) || lineOf(kInitial));
    showPeople().catch((e) => { $('people-status').textContent = String(e); });
  });

  window.orvan = {
    ready,
    cast: castIntoForm,
    get lastChart() { return lastChart; },
    get lastRefusal() { return lastRefusal; },
    // For tests and scripts: the picture shown, the people list as JSON Lines, timings.
    get lastSvg() { return lastSvg; },
    // A birth moment's sentence (step, warning, refusal) as the page shows it.
    birthText: (english) => engine.vi(english),
    pngOf,
    exportPeople: async () => toJsonLines(await allPeople()),
    importPeople: async (text) => {
      const { people, bad } = fromJsonLines(text);
      await putPeople(people);
      await showPeople();
      return bad;
    },
    get firstChartMs() { return firstChartMs; },
  };
})();
