// Reads many env files in one Node process, with dotenv's or dotenvx's own config(), each into an
// environment of its own, as a program calling config() at start gets them:
//   node node_batch.js dotenv|dotenvx empty|inherit MODULE FILE...
// "empty" starts each file from an empty environment, "inherit" from a copy of this process's
// own; prints {"FILE": {"vars": {...}} or {"error": "..."}}, the variables the file set or changed.
'use strict';
const [mode, start, modulePath, ...files] = process.argv.slice(2);
const reader = require(modulePath);
const out = {};
for (const path of files) {
  const env = start === 'inherit' ? Object.assign({}, process.env) : {};
  try {
    const options = { path, processEnv: env, quiet: true };
    if (mode === 'dotenvx') options.ignore = ['MISSING_ENV_FILE'];
    const result = reader.config(options);
    const vars = {};
    for (const [key, value] of Object.entries(env)) {
      if (start !== 'inherit' || process.env[key] !== value) vars[key] = value;
    }
    out[path] = result.error ? { error: String(result.error) } : { vars };
  } catch (e) {
    out[path] = { error: String(e) };
  }
}
process.stdout.write(JSON.stringify(out));
