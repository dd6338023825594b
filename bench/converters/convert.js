// node convert.js <package>: the same job as `orvan-cli convert --batch`, done by one of
// the npm converters. JSON Lines of {"solarDay","solarMonth","solarYear"} on stdin, one
// answer per line on stdout, written once per chunk of input (as orvan-cli writes once
// per read when input keeps coming). Each adapter returns [day, month, year, leap].
'use strict';
const adapters = {
  'vn-lunar': () => {
    const m = require('vn-lunar');
    return (d, mo, y) => { const r = m.getLunarDate(d, mo, y); return [r.day, r.month, r.year, r.leap]; };
  },
  'amlich': () => {
    const m = require('amlich');
    return (d, mo, y) => m.convertSolar2Lunar(d, mo, y, 7);
  },
  'chinese-lunar-calendar': () => {
    const m = require('chinese-lunar-calendar');
    return (d, mo, y) => { const r = m.getLunar(y, mo, d); return [r.lunarDate, r.lunarMonth, y, r.isLeap]; };
  },
  'lunar': () => {
    const m = require('lunar');
    return (d, mo, y) => { const r = m.toLunar({ year: y, month: mo, day: d }).lunar; return [r.day, r.month, r.year, r.isLeapMonth]; };
  },
  'solarlunar': () => {
    const m = require('solarlunar');
    const s = m.default || m;
    return (d, mo, y) => { const r = s.solar2lunar(y, mo, d); return [r.lDay, r.lMonth, r.lYear, r.isLeap]; };
  },
};

const make = adapters[process.argv[2]];
if (!make) {
  process.stderr.write(`usage: node convert.js <${Object.keys(adapters).join('|')}>\n`);
  process.exit(2);
}
const convert = make();
let rest = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  const lines = (rest + chunk).split('\n');
  rest = lines.pop();
  const out = [];
  for (const line of lines) {
    if (!line) continue;
    const j = JSON.parse(line);
    const r = convert(j.solarDay, j.solarMonth, j.solarYear);
    out.push(JSON.stringify({ lunarDay: r[0], lunarMonth: r[1], lunarYear: r[2], leapMonth: !!r[3] }));
  }
  if (out.length) process.stdout.write(out.join('\n') + '\n');
});
