// Runs the engine speed loop natively and as WebAssembly under Node, and prints both and
// their ratio (the goal: WebAssembly at least half as fast). Timings are printed, not judged.
// Usage: node engine_speed.js <native program> <wasm build for node> [seconds]
'use strict';

const { execFileSync } = require('node:child_process');
const path = require('node:path');

const [native, wasm, seconds = '2'] = process.argv.slice(2);
const nativeRun = JSON.parse(execFileSync(native, [seconds]).toString());
const wasmRun = JSON.parse(execFileSync(process.execPath, [path.resolve(wasm), seconds]).toString());
for (const [key, what] of [['engine', 'chart engine'], ['batchLine', 'chart + batch JSON']]) {
  const ratio = wasmRun[key] / nativeRun[key];
  console.log(`${what}: native ${nativeRun[key].toFixed(0)} charts/s, ` +
    `WebAssembly ${wasmRun[key].toFixed(0)} charts/s (Node ${process.version}), ratio ${ratio.toFixed(2)}`);
}
