'use strict';
// The engine's four calls as JavaScript: each hands the command line's input text to the
// WebAssembly engine and parses the JSON text it writes, so every answer is the object
// `orvan-cli` writes for the same input. A refusal is thrown as an OrvanError. The chart
// comes with its palace lines and ratings as numbers into a table of strings kept here,
// since JSON.parse is slowest on them and they recur from chart to chart; filled back in,
// they give the object JSON.parse of the command line's text gives.

const createOrvanEngine = require('./orvan_engine.js');

class OrvanError extends Error {
  constructor(refusal) {
    super(refusal.reason);
    this.name = 'OrvanError';
    this.field = refusal.field;
    this.value = refusal.value;
    this.accepted = refusal.accepted;
    this.reason = refusal.reason;
  }
}

const decoder = new TextDecoder();
const encoder = new TextEncoder();

// The engine answers with the UTF-8 bytes of its JSON, "!" before a refusal's.
function answer(bytes) {
  const text = decoder.decode(bytes);
  if (text.charCodeAt(0) === 33) throw new OrvanError(JSON.parse(text.slice(1)));
  return JSON.parse(text);
}

// The chart's words (chart_tape.h): its kind, where its JSON text is, the strings new to
// the table, then the palace lines, the palace stems, the ratings and the viewing year's
// transformations, which the text holds as empty lists (the stems as null).
const kParts = 0;
const kRefusal = 2;

// The strings one engine's words name by number; the texts recur from chart to chart.
class ChartTable {
  constructor() {
    this.strings = [];
  }

  // The chart of the words at w[b], a view of `module`'s memory valid until its next call.
  read(module, w, b) {
    const heap = module.HEAPU8;
    const strings = this.strings;
    if (w[b + 5] === 1) strings.length = 0;
    const newCount = w[b + 6];
    let i = b + 7;
    for (let k = 0, at = w[b + 3]; k < newCount; k++, i++) {
      strings.push(decoder.decode(heap.subarray(at, at + w[i])));
      at += w[i];
    }
    const text = decoder.decode(heap.subarray(w[b + 1], w[b + 1] + w[b + 2]));
    if (w[b] === kRefusal) throw new OrvanError(JSON.parse(text));
    const chart = JSON.parse(text);
    if (w[b] !== kParts) return chart;
    // The palaces keyed in ring order from Dan, as the words list them.
    const palaces = chart.palaces;
    for (const branch of Object.keys(palaces)) {  // own keys: for-in would also walk the prototype's
      const lines = new Array(w[i++]);
      for (let k = 0; k < lines.length; k++) lines[k] = strings[w[i++]];
      palaces[branch] = lines;
    }
    if (w[i++] === 1) {
      const layers = chart.layers;
      if (w[i++] === 1) {
        const stems = new Array(12);
        for (let k = 0; k < 12; k++) stems[k] = strings[w[i++]];
        layers.palaceStems = stems;
      }
      const brightness = layers.brightness;
      for (let p = 0; p < brightness.length; p++) {
        const rated = new Array(w[i++]);
        for (let k = 0; k < rated.length; k++, i += 2) rated[k] = { key: strings[w[i]], level: strings[w[i + 1]] };
        brightness[p] = rated;
      }
      const marks = new Array(w[i++]);
      for (let k = 0; k < marks.length; k++, i += 3)
        marks[k] = { key: strings[w[i]], star: strings[w[i + 1]], palace: w[i + 2] === 0 ? null : w[i + 2] };
      layers.viewingYear.transformations = marks;
    }
    return chart;
  }
}

function lineOf(input, what) {
  if (typeof input === 'string') return input;
  if (input !== null && typeof input === 'object' && !Array.isArray(input)) return JSON.stringify(input);
  throw new TypeError(`${what}: the input is a batch line, as an object or its JSON text`);
}

// The engine takes the sentinel for "no year given": the command's default.
const kNoYear = -2147483648;

function yearOf(value, name) {
  if (value === undefined || value === null) return kNoYear;
  if (!Number.isInteger(value)) throw new TypeError(`timeline: ${name} is not an integer`);
  return value;
}

function integerOf(value, name) {
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647)
    throw new TypeError(`convertSolarDate: ${name} is not an integer`);
  return value;
}

class Engine {
  constructor(module) {
    this._m = module;
    this._table = new ChartTable();
    this._line = 0;  // where the module keeps room for a line, and how much
    this._room = 0;
  }

  castChart(input, options = {}) {
    const line = lineOf(input, 'castChart');
    const timeline = options.timeline === true;
    const m = this._m;
    // A lone surrogate has no UTF-8: embind writes it as the command would never read it,
    // which TextEncoder would not; such a line goes through embind.
    if (typeof line.isWellFormed !== 'function' || !line.isWellFormed())
      return this._table.read(m, m.castChart(line, timeline), 0);
    const most = line.length * 3;
    if (most > this._room) {
      this._line = m._orvan_npm_line_buffer(most);
      this._room = most;
    }
    const { written } = encoder.encodeInto(line, m.HEAPU8.subarray(this._line, this._line + most));
    const at = m._orvan_npm_cast_chart(written, timeline ? 1 : 0);
    return this._table.read(m, m.HEAP32, at >> 2);  // the view after the call: memory may have grown
  }

  birthMoment(input) {
    return answer(this._m.birthMoment(lineOf(input, 'birthMoment')));
  }

  convertSolarDate(day, month, year, options = {}) {
    const calendar = options.calendar === undefined ? '' : String(options.calendar);
    return answer(this._m.convertSolarDate(integerOf(day, 'day'), integerOf(month, 'month'),
                                           integerOf(year, 'year'), calendar));
  }

  timeline(input, options = {}) {
    const yearPalace = options.yearPalace === undefined ? '' : String(options.yearPalace);
    return answer(this._m.timeline(lineOf(input, 'timeline'), yearOf(options.from, 'from'),
                                   yearOf(options.to, 'to'), yearPalace));
  }
}

// One engine per call; each holds its own WebAssembly instance.
async function load() {
  return new Engine(await createOrvanEngine());
}

module.exports = { load, OrvanError };
