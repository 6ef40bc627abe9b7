// Writes the icon indexes of src/icons/data from the icon sets installed by `npm ci` here:
// one line per SVG, cleaned for Qt SVG. Run by hand when a set is updated; the build and CI only
// read the committed output. Fails when a set's missing names differ from what packs.mjs expects.
//
//   cd scripts/icons && npm ci --ignore-scripts && node generate.mjs

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { PACKS, ORDER, COMMON, NM } from './packs.mjs';
import { filePacks } from './files.mjs';
import { clean } from './clean.mjs';

const require = createRequire(import.meta.url);
const HERE = path.dirname(new URL(import.meta.url).pathname);
const OUT = path.resolve(HERE, '../../src/icons/data');
const GENERATOR = 'scripts/icons/generate.mjs';

const version = (pkg) => JSON.parse(fs.readFileSync(path.join(NM, pkg, 'package.json'))).version;
const problems = [];

// Hugeicons ships its drawings as element lists in JavaScript, not as SVG files.
async function hugeicons() {
  const mod = await import(path.join(NM, '@hugeicons/core-free-icons/dist/esm/index.js'));
  const kebab = (k) => k.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
  return (name) => {
    const nodes = mod[name];
    if (!Array.isArray(nodes)) return null;
    const parts = nodes.map(([tag, attrs]) => {
      const a = Object.entries(attrs).filter(([k]) => k !== 'key')
        .map(([k, v]) => `${kebab(k)}="${String(v)}"`).join(' ');
      return `<${tag} ${a}/>`;
    });
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill="none">${parts.join('')}</svg>`;
  };
}

function header(name, pkg, ver, license) {
  return `# ${name} (${pkg}@${ver}, ${license}): ${GENERATOR}\n`;
}

async function interfacePacks() {
  const huge = await hugeicons();
  const summary = [];
  for (const p of PACKS) {
    const ver = version(p.pkg);
    for (const k of Object.keys(p.map))
      if (!ORDER.includes(k)) problems.push(`${p.id}: unknown name ${k} in the map`);
    let text = header(p.name, p.pkg, ver, p.license);
    const found = new Set();
    const counts = {};
    for (const style of p.styles) {
      counts[style] = 0;
      for (const name of ORDER) {
        const own = p.map[name];
        const cands = own && own.length === 0 ? [] : [...(own ?? []), ...(COMMON[name] ?? [])];
        let svg = null;
        for (const c of cands) {
          if (p.js) {
            svg = huge(c);
          } else {
            const file = p.find(style, c);
            svg = file ? fs.readFileSync(file, 'utf8') : null;
          }
          if (svg) {
            if (!own || !own.includes(c)) console.log(`  ${p.id}/${style}/${name}: took ${c}`);
            break;
          }
        }
        if (!svg) continue;
        text += `${style}\t${name}\t${clean(svg)}\n`;
        found.add(name);
        counts[style] += 1;
      }
    }
    const missing = ORDER.filter((n) => !found.has(n)).sort();
    const want = [...p.missing].sort();
    if (missing.join() !== want.join())
      problems.push(`${p.id}: missing ${missing.join(', ') || 'none'}, expected ${want.join(', ') || 'none'}`);
    fs.writeFileSync(path.join(OUT, `${p.id}.tsv`), text);
    summary.push(`${p.id} ${ver}: ${Object.entries(counts).map(([s, n]) => `${s} ${n}`).join(', ')}; ${(text.length / 1024).toFixed(0)} KiB`);
  }
  return summary;
}

// The packages that ship no licence file state MIT in their package.json; their text is the MIT
// licence with the holder the upstream project names.
const MIT_HOLDERS = {
  '@fluentui/svg-icons': 'Microsoft Corporation',
  '@ant-design/icons-svg': 'Ant Design (ant-design-icons contributors)',
  '@peoplesgrocers/seti-ui-file-icons': 'Jesse Weed (Seti UI)',
};
const MIT = (holder) => `MIT License

Copyright (c) ${holder}

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
`;

// One notices folder per set (its licence text and version), read by the third-party notices.
function notices(entries) {
  const root = path.resolve(HERE, '../../src/icons/notices');
  fs.rmSync(root, { recursive: true, force: true });
  const lines = [];
  for (const e of entries) {
    const dir = path.join(root, e.id);
    fs.mkdirSync(dir, { recursive: true });
    const pkgDir = path.join(NM, e.pkg);
    const file = fs.readdirSync(pkgDir).find((f) => /^licen[cs]e(\.(txt|md))?$/i.test(f));
    const text = file ? fs.readFileSync(path.join(pkgDir, file), 'utf8') : MIT(MIT_HOLDERS[e.pkg]);
    if (!file && !MIT_HOLDERS[e.pkg]) problems.push(`${e.pkg}: no licence text`);
    fs.writeFileSync(path.join(dir, 'LICENSE'), text.endsWith('\n') ? text : `${text}\n`);
    fs.writeFileSync(path.join(dir, 'VERSION'), `${version(e.pkg)}\n`);
    lines.push(`${e.name}|src/icons/notices/${e.id}|${e.license}|${e.homepage}`);
  }
  return lines;
}

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const summary = await interfacePacks();
  for (const f of filePacks()) {
    fs.writeFileSync(path.join(OUT, `files-${f.id}.tsv`), f.text);
    summary.push(`files-${f.id} ${f.version}: ${f.counts}; ${(f.text.length / 1024).toFixed(0)} KiB`);
  }
  const lines = notices([
    ...PACKS.map((p) => ({ id: p.id, pkg: p.pkg, name: p.name, license: p.spdx ?? p.license, homepage: p.homepage })),
    { id: 'files-material', pkg: 'material-icon-theme', name: 'Material Icon Theme', license: 'MIT',
      homepage: 'https://github.com/material-extensions/vscode-material-icon-theme' },
    { id: 'files-seti', pkg: '@peoplesgrocers/seti-ui-file-icons', name: 'Seti UI', license: 'MIT',
      homepage: 'https://github.com/jesseweed/seti-ui' },
  ]);
  console.log(summary.join('\n'));
  console.log('licenses.txt lines:\n' + lines.join('\n'));
  if (problems.length) {
    console.error(problems.join('\n'));
    process.exit(1);
  }
}

await main();
