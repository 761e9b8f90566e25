// The web build in a real browser: Debian's Chromium, headless, drawing with SwiftShader.
//   node tests/web/web-test.mjs BUILD_WEB_DIR [--shot FILE] [--perf]
// Serves the page from 127.0.0.1, plays a scenario script passed in the page's address through
// the game's own driver and compares its dump with the desktop's golden one, checks that a
// frame of the game is drawn, and reloads the page to check that the save survived in
// IndexedDB. playwright-core drives the browser (scripts/web test installs it under build/).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, "../..");
const argv = process.argv.slice(2);
const root = path.resolve(argv[0] || path.join(source, "build/web"));
const shotPath = argv.includes("--shot") ? argv[argv.indexOf("--shot") + 1] : null;
const perf = argv.includes("--perf");
const require = createRequire(path.join(source, "build/web-test/"));
const { chromium } = require("playwright-core");

let failures = 0;
let passes = 0;
function check(ok, what, detail) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".json": "application/json", ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  let p = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
  if (p === "/") p = "/index.html";
  const file = path.join(root, path.normalize(p));
  if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});
// A phone held upright.
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1,
                                           hasTouch: true, isMobile: true });
const page = await context.newPage();
const log = [];
page.on("console", (m) => log.push(m.text()));
page.on("pageerror", (e) => log.push("page error: " + e.message));
const ended = () => window.coinstack && (window.coinstack.exited !== null || window.coinstack.aborted);
const started = () => window.coinstack && (window.coinstack.ready || window.coinstack.aborted);

try {
  // 1. A scenario script, as the headless game plays it, with the desktop's seed and clock.
  const name = "player_farm_pickup";
  const script = fs.readFileSync(path.join(source, "tests/scenarios", name + ".script"), "utf8");
  const q = new URLSearchParams({ script, seed: "1", clock: "2026-03-04T12:00:00" });
  await page.goto(`${base}?${q}`);
  await page.waitForFunction(ended, null, { timeout: 240000 });
  const result = await page.evaluate(() => ({ dump: coinstack.dump, aborted: coinstack.aborted || null }));
  check(!result.aborted, "the scenario runs to its end", result.aborted);
  check(result.dump !== null, "the page gives the scenario's dump back");
  if (result.dump !== null) {
    const dumpFile = path.join(source, "build/web-test", name + ".json");
    fs.writeFileSync(dumpFile, result.dump);
    const golden = path.join(source, "tests/scenarios/golden", name + ".json");
    let diff = "";
    try {
      execFileSync("python3", [path.join(source, "tests/scenarios/dump_diff.py"), golden, dumpFile]);
    } catch (e) {
      diff = String(e.stdout || e.message);
    }
    check(diff === "", "its dump is the desktop's golden one", diff.split("\n").slice(0, 12).join("\n"));
  }
  const savedBytes = await page.evaluate(() => {
    try { return Array.from(FS.readFile("/coinstack/GameData.dat")); } catch (e) { return null; }
  });
  check(savedBytes !== null && savedBytes.length > 0, "the scenario left a save", savedBytes && `${savedBytes.length} bytes`);

  // 2. The game itself, from that save: a drawn frame, a letterboxed portrait picture.
  const t0 = Date.now();
  await page.goto(base);
  await page.waitForFunction(started, null, { timeout: 60000 });
  const interactiveMs = Date.now() - t0;
  const aborted = await page.evaluate(() => coinstack.aborted || null);
  check(!aborted, "the game starts", aborted);
  await page.waitForTimeout(2000);
  const shot = await page.screenshot({ path: shotPath || undefined });
  const stats = await page.evaluate(async (png) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
    }
    return { colours: colours.size, lit: lit / (d.length / 28) };
  }, shot.toString("base64"));
  check(stats.colours > 200 && stats.lit > 0.5, "a frame of the game is drawn",
        `${stats.colours} colours, ${(100 * stats.lit).toFixed(0)} % lit`);
  console.log(`time to interactive: ${interactiveMs} ms`);

  if (perf) {
    // Frame times over ten seconds of play at the game's own pace.
    const times = await page.evaluate(() => new Promise((resolve) => {
      const t = [];
      let last = performance.now();
      const end = last + 10000;
      (function tick(now) {
        t.push(now - last); last = now;
        if (now < end) requestAnimationFrame(tick); else resolve(t);
      })(last);
    }));
    console.log(`animation frames: ${times.length} in 10 s`);
  }

  // 3. A reload: the save is read back from IndexedDB, byte for byte.
  await page.evaluate(() => new Promise((r) => coinstack.sync(r)));
  const before = await page.evaluate(() => {
    try { return Array.from(FS.readFile("/coinstack/GameData.dat")); } catch (e) { return null; }
  });
  await page.reload();
  await page.waitForFunction(started, null, { timeout: 60000 });
  const after = await page.evaluate(() => (coinstack.loadedSave ? Array.from(coinstack.loadedSave) : null));
  check(before !== null && after !== null && after.length === before.length && after.every((b, i) => b === before[i]),
        "the save survives a reload", after ? `${after.length} bytes` : "no save after the reload");

  // 4. A save imported from a file is the one the page starts the game from.
  const fixture = Array.from(fs.readFileSync(path.join(source, "tests/fixtures/saves/room0_workers.dat")));
  await page.evaluate((bytes) => new Promise((r) => coinstack.importSave(new Uint8Array(bytes), r)), fixture);
  await page.reload();
  await page.waitForFunction(started, null, { timeout: 60000 });
  const imported = await page.evaluate(() => (coinstack.loadedSave ? Array.from(coinstack.loadedSave) : null));
  check(imported !== null && imported.length === fixture.length && imported.every((b, i) => b === fixture[i]),
        "an imported save is the one the game starts from", imported ? `${imported.length} bytes` : "none");
} catch (e) {
  check(false, "the browser test ran", e.message);
} finally {
  await browser.close();
  server.close();
}
if (failures) console.log("page log:\n  " + log.slice(-30).join("\n  "));
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
