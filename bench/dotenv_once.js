// One cold parse of a file with the dotenv package, as a whole process: node bench/dotenv_once.js FILE
'use strict';
const fs = require('fs');
const dotenv = require('dotenv');
dotenv.parse(fs.readFileSync(process.argv[2]));
