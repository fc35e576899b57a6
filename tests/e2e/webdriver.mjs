// A small W3C WebDriver client for WebKitWebDriver, enough to drive the real window.
import { spawn } from "node:child_process";
import net from "node:net";
import { setTimeout as delay } from "node:timers/promises";

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebDriver's codes for the keys the tests press.
export const Keys = Object.freeze({
  help: "\uE002",
  backspace: "\uE003",
  tab: "\uE004",
  enter: "\uE007",
  shift: "\uE008",
  escape: "\uE00C",
  pageUp: "\uE00E",
  pageDown: "\uE00F",
  left: "\uE012",
  up: "\uE013",
  right: "\uE014",
  down: "\uE015",
  shiftRight: "\uE050",
});

export class Driver {
  // Starts WebKitWebDriver with the given working directory (the program searches it for the
  // game folder).
  static async start(cwd) {
    const port = await freePort();
    const process = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      cwd,
      stdio: ["ignore", "ignore", "pipe"],
    });
    let stderr = "";
    process.stderr.on("data", (chunk) => (stderr += chunk));
    const driver = new Driver(port, process, () => stderr);
    for (let i = 0; i < 100; i++) {
      try {
        await driver.request("GET", "/status");
        return driver;
      } catch {
        await delay(100);
      }
    }
    driver.stop();
    throw new Error(`WebKitWebDriver did not start: ${stderr}`);
  }

  constructor(port, process, stderr) {
    this.base = `http://127.0.0.1:${port}`;
    this.process = process;
    this.stderr = stderr;
    this.session = null;
  }

  async request(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(30000),
    });
    const payload = await response.json();
    if (!response.ok) {
      const error = new Error(`${method} ${path}: ${JSON.stringify(payload.value)}`);
      error.value = payload.value;
      throw error;
    }
    return payload.value;
  }

  async newSession(binary, args = []) {
    const value = await this.request("POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
      },
    });
    this.session = value.sessionId;
    return value;
  }

  command(method, path, body) {
    return this.request(method, `/session/${this.session}${path}`, body);
  }

  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }

  title() {
    return this.command("GET", "/title");
  }

  async find(css) {
    const element = await this.command("POST", "/element", { using: "css selector", value: css });
    return Object.values(element)[0];
  }

  click(element) {
    return this.command("POST", `/element/${element}/click`, {});
  }

  text(element) {
    return this.command("GET", `/element/${element}/text`);
  }

  // Performs W3C input actions, then releases whatever they left pressed.
  async actions(sources) {
    await this.command("POST", "/actions", { actions: sources });
    await this.command("DELETE", "/actions");
  }

  // Presses and releases one key, given as a character or a WebDriver key code such as "\uE007".
  // With more than one, holds them down in order and lets go in reverse (Shift then Tab).
  pressKey(...values) {
    return this.actions([
      {
        type: "key",
        id: "kbd",
        actions: [
          ...values.map((value) => ({ type: "keyDown", value })),
          ...[...values].reverse().map((value) => ({ type: "keyUp", value })),
        ],
      },
    ]);
  }

  windowRect() {
    return this.command("GET", "/window/rect");
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  async screenshot() {
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  // Waits until the page-side predicate (a function body returning a value) is truthy.
  async waitFor(body, { timeout = 10000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.execute(body);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for: ${body}`);
      await delay(100);
    }
  }

  async deleteSession() {
    if (!this.session) return;
    const id = this.session;
    this.session = null;
    try {
      await this.request("DELETE", `/session/${id}`);
    } catch {
      // The program may already have ended (Exit was clicked).
    }
  }

  stop() {
    this.process.kill("SIGTERM");
  }
}
