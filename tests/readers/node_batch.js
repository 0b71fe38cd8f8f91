// Reads many env files in one Node process, with dotenv's or dotenvx's own config(), each into an
// empty environment of its own, as a program calling config() at start gets them:
//   node node_batch.js dotenv|dotenvx MODULE FILE...
// prints {"FILE": {"vars": {...}} or {"error": "..."}}.
'use strict';
const [mode, modulePath, ...files] = process.argv.slice(2);
const reader = require(modulePath);
const out = {};
for (const path of files) {
  const env = {};
  try {
    const options = { path, processEnv: env, quiet: true };
    if (mode === 'dotenvx') options.ignore = ['MISSING_ENV_FILE'];
    const result = reader.config(options);
    out[path] = result.error ? { error: String(result.error) } : { vars: env };
  } catch (e) {
    out[path] = { error: String(e) };
  }
}
process.stdout.write(JSON.stringify(out));
