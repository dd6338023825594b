// The package answers the test lines as orvan-cli does: each chart the object `batch
// --layers` writes, each refusal an OrvanError with the command's reason; the same for the
// birth moments, the conversions and a timeline. ORVAN_EXPECTED names the folder that
// make_expected.sh filled.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { load, OrvanError } = require('orvan');

const dir = process.env.ORVAN_EXPECTED;
const readLines = (name) => fs.readFileSync(path.join(dir, name), 'utf8').split('\n').filter((l) => l !== '');
const lineReason = (error) => error.replace(/^line \d+: /, '');

// The lines as objects where they parse as one (with the layers' options added), else as
// their text; every other object line goes in as text, so both ways are tried.
function inputOf(line, index) {
  let object;
  try {
    object = JSON.parse(line);
  } catch {
    return line;
  }
  if (object === null || typeof object !== 'object' || Array.isArray(object)) return line;
  if (index % 2 === 0) return { layers: true, viewingYear: 2026, ...object };
  const rest = line.slice(1).trimStart();
  return '{"layers":true,"viewingYear":2026' + (rest.startsWith('}') ? '' : ',') + rest;
}

function expectRefusal(call, reason, where) {
  assert.throws(call, (e) => {
    assert.ok(e instanceof OrvanError, `${where}: ${e}`);
    assert.equal(e.reason, reason, where);
    assert.equal(e.message, reason);
    for (const key of ['field', 'value', 'accepted']) assert.equal(typeof e[key], 'string');
    return true;
  });
}

test('castChart answers every line as batch --layers does', async () => {
  const orvan = await load();
  const lines = fs.readFileSync(path.join(__dirname, 'lines.jsonl'), 'utf8').split('\n').filter((l) => l !== '');
  const expected = readLines('charts.jsonl');
  assert.equal(lines.length, 200);
  assert.equal(expected.length, lines.length);
  lines.forEach((line, i) => {
    const want = JSON.parse(expected[i]);
    const input = inputOf(line, i);
    if ('error' in want) expectRefusal(() => orvan.castChart(input), lineReason(want.error), `line ${i + 1}`);
    else assert.deepStrictEqual(orvan.castChart(input), want, `line ${i + 1}`);
  });
});

// The palace lines and ratings cross as numbers into a table each engine keeps: over many
// charts, two engines taking turns, every object is the command's (its bytes again under
// JSON.stringify, so the keys keep their order), and a fresh one on each call.
test('castChart gives the object of batch --layers over many lines', async () => {
  const engines = [await load(), await load()];
  const inputs = readLines('many-in.jsonl');
  const expected = readLines('many.jsonl');
  assert.equal(inputs.length, expected.length);
  inputs.forEach((line, i) => {
    const chart = engines[i % 2].castChart({ ...JSON.parse(line), layers: true, viewingYear: 2026 });
    assert.equal(JSON.stringify(chart), expected[i], `line ${i + 1}`);
    assert.deepStrictEqual(chart, JSON.parse(expected[i]), `line ${i + 1}`);
  });
  const line = { lunarDay: '5', yearStem: 'Canh', yearBranch: 'Ngo', layers: true, viewingYear: 2026 };
  const first = engines[0].castChart(line);
  first.palaces.Dan.push('changed');
  first.layers.brightness[0].length = 0;
  const again = engines[0].castChart(line);
  assert.notEqual(again.palaces.Dan.at(-1), 'changed');
  assert.deepStrictEqual(again, engines[1].castChart(line));
  // A text with a lone surrogate has no UTF-8 and goes in by embind's copy; names are not charted.
  const lone = '{"name":"a\uD800b","lunarDay":"5","yearStem":"Canh","yearBranch":"Ngo","layers":true,"viewingYear":2026}';
  assert.equal(lone.isWellFormed(), false);
  assert.deepStrictEqual(engines[0].castChart(lone), again);
  // The line's room in the module grows with the line; past the command's limit it is refused.
  assert.deepStrictEqual(engines[0].castChart({ ...line, name: 'a'.repeat(1000000) }), again);
  expectRefusal(() => engines[0].castChart({ ...line, name: 'a'.repeat(1 << 20) }), 'line longer than 1048576 bytes', 'long');
  assert.deepStrictEqual(engines[0].castChart(line), again);
  // A key the program adds to every object does not become a palace.
  Object.prototype.extra = 1;  // eslint-disable-line no-extend-native
  try {
    assert.deepStrictEqual(engines[1].castChart(line), again);
  } finally {
    delete Object.prototype.extra;
  }
});

test('a refusal names its field, the value as given and what the field accepts', async () => {
  const orvan = await load();
  expectRefusal(() => orvan.castChart({ lunarDay: '31' }), 'lunar day "31": not a number from 1 to 30', 'day 31');
  try {
    orvan.castChart({ lunarDay: '31' });
  } catch (e) {
    assert.deepEqual([e.field, e.value, e.accepted], ['lunarDay', '31', 'a number from 1 to 30']);
  }
  // Without a viewing year, the layers read the current one, as the command's default.
  const year = orvan.castChart({ lunarDay: '3', layers: true }).layers.viewingYear.year;
  assert.ok(year === new Date().getUTCFullYear() || year === new Date().getFullYear(), String(year));
  assert.throws(() => orvan.castChart(42), TypeError);
  assert.throws(() => orvan.castChart(['a']), TypeError);
});

test('birthMoment answers as birth --batch does', async () => {
  const orvan = await load();
  const inputs = readLines('births-in.jsonl');
  const expected = readLines('births.jsonl');
  inputs.forEach((line, i) => {
    const want = JSON.parse(expected[i]);
    if ('error' in want) expectRefusal(() => orvan.birthMoment(line), lineReason(want.error), `birth ${i + 1}`);
    else assert.deepStrictEqual(orvan.birthMoment(JSON.parse(line)), want, `birth ${i + 1}`);
  });
});

test('convertSolarDate answers as convert does', async () => {
  const orvan = await load();
  const inputs = readLines('converts-in.jsonl');
  const expected = readLines('converts.jsonl');
  inputs.forEach((line, i) => {
    const { solarDay, solarMonth, solarYear } = JSON.parse(line);
    const want = JSON.parse(expected[i]);
    if ('error' in want) {
      assert.throws(() => orvan.convertSolarDate(solarDay, solarMonth, solarYear),
                    (e) => e instanceof OrvanError && want.error.endsWith(e.reason) && e.field === 'day');
    } else {
      assert.deepStrictEqual(orvan.convertSolarDate(solarDay, solarMonth, solarYear), want, line);
    }
  });
  assert.notDeepStrictEqual(orvan.convertSolarDate(10, 4, 2023, { calendar: 'cn' }), undefined);
  assert.throws(() => orvan.convertSolarDate(1, 1, 2000, { calendar: 'moon' }), OrvanError);
  assert.throws(() => orvan.convertSolarDate(1.5, 1, 2000), TypeError);
});

test('timeline answers as the timeline command does', async () => {
  const orvan = await load();
  const want = JSON.parse(readLines('timeline.json')[0]);
  const line = { lunarDay: '5', lunarMonth: '3', yearStem: 'Canh', yearBranch: 'Ngo', hour: 'Ti', sex: 'Nu', birthYear: 1990 };
  assert.deepStrictEqual(orvan.timeline(line, { from: 2020, to: 2030 }), want);
  assert.equal(orvan.timeline(line).years.length, 100);
  expectRefusal(() => orvan.timeline({ lunarDay: '5' }), 'the timeline needs the birth year: "birthYear", or a birth moment', 'no year');
  assert.throws(() => orvan.timeline(line, { yearPalace: 'moon' }), (e) => e instanceof OrvanError && e.field === 'yearPalace');
});

test('castChart with the timeline answers as batch --layers --timeline does', async () => {
  const orvan = await load();
  const inputs = readLines('with-timeline-in.jsonl');
  const expected = readLines('with-timeline.jsonl');
  assert.equal(inputs.length, expected.length);
  inputs.forEach((line, i) => {
    const chart = orvan.castChart({ ...JSON.parse(line), layers: true, viewingYear: 2026 }, { timeline: true });
    assert.deepStrictEqual(chart, JSON.parse(expected[i]), `line ${i + 1}`);
  });
  expectRefusal(() => orvan.castChart({ lunarDay: '5' }, { timeline: true }),
                'the timeline needs the layers: "layers": true', 'no layers');
});

test('loading installs no handler on the process', async () => {
  const events = ['uncaughtException', 'unhandledRejection', 'exit', 'SIGINT'];
  const before = events.map((e) => process.listenerCount(e));
  await load();
  assert.deepEqual(events.map((e) => process.listenerCount(e)), before);
});
