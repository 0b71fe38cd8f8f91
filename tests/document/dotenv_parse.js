// Prints what the npm dotenv package reads from each file named on the command line, as one JSON
// array of objects (KEY -> value), for the parser's differential test.
'use strict';
const fs = require('fs');
const dotenv = require(process.argv[2]);
const results = process.argv.slice(3).map((file) => dotenv.parse(fs.readFileSync(file)));
process.stdout.write(JSON.stringify(results));
