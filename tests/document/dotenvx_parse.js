// Prints what the dotenvx package hands a program for each file named on the command line, as one
// JSON array of objects (KEY -> value), read with an empty environment: a reference then reads as
// empty, and a command runs with nothing but the file's own values.
'use strict';
const fs = require('fs');
const dotenvx = require(process.argv[2]);
const results = process.argv.slice(3).map((file) => dotenvx.parse(fs.readFileSync(file), { processEnv: {} }));
process.stdout.write(JSON.stringify(results));
