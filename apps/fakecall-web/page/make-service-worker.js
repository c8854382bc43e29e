// Writes site/service-worker.js from its template: the list of the site's files to cache, and
// a version made from their contents. Usage: node make-service-worker.js TEMPLATE SITE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const [template, site] = process.argv.slice(2);
const files = fs.readdirSync(site, { recursive: true })
  .filter((f) => f !== 'service-worker.js' && fs.statSync(path.join(site, f)).isFile()).sort();
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const list = ['./', ...files];
const text = fs.readFileSync(template, 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(list));
fs.writeFileSync(path.join(site, 'service-worker.js'), text);
