// Runs a WebAssembly command of the web build under Node's WASI; its exit status is the program's.
//   node tests/web/run_wasi.mjs PROGRAM.wasm   (exit status 77, skipped, when it is not built)
import fs from "node:fs";
import { WASI } from "node:wasi";

if (!fs.existsSync(process.argv[2])) {
  console.log("SKIP: " + process.argv[2] + " is not built (make web)");
  process.exit(77);
}
process.removeAllListeners("warning");  // WASI is "experimental" in Node 20
const wasi = new WASI({ version: "preview1", args: [process.argv[2]], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(fs.readFileSync(process.argv[2]));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exit(wasi.start(instance));
