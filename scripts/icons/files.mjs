// The colour file-icon sets: their name, extension and folder associations and the drawings
// they use, in the record format of src/icons (kind, key, value; one line each).

import fs from 'node:fs';
import path from 'node:path';
import { NM } from './packs.mjs';
import { clean } from './clean.mjs';

const GENERATOR = 'scripts/icons/generate.mjs';
const version = (pkg) => JSON.parse(fs.readFileSync(path.join(NM, pkg, 'package.json'))).version;

class Records {
  constructor(head) {
    this.lines = [head];
    this.counts = {};
  }
  add(kind, key, value) {
    if (/[\t\n\r]/.test(key) || /[\n\r]/.test(value)) return;
    this.lines.push(`${kind}\t${key}\t${value}`);
    this.counts[kind] = (this.counts[kind] ?? 0) + 1;
  }
  text() {
    return this.lines.join('\n') + '\n';
  }
  summary() {
    return Object.entries(this.counts).map(([k, n]) => `${k} ${n}`).join(', ');
  }
}

function material() {
  const pkg = 'material-icon-theme';
  const ver = version(pkg);
  const dist = path.join(NM, pkg, 'dist');
  const theme = JSON.parse(fs.readFileSync(path.join(dist, 'material-icons.json')));
  const r = new Records(`# Material Icon Theme (${pkg}@${ver}, MIT): ${GENERATOR}`);
  const used = new Set();
  const map = (kind, obj) => {
    for (const [k, v] of Object.entries(obj ?? {})) {
      r.add(kind, k.toLowerCase(), v);
      used.add(v);
    }
  };
  map('name', theme.fileNames);
  map('ext', theme.fileExtensions);
  map('dir', theme.folderNames);
  map('light-name', theme.light?.fileNames);
  map('light-ext', theme.light?.fileExtensions);
  map('light-dir', theme.light?.folderNames);
  const types = {
    'file-archive': 'zip', 'file-audio': 'audio', 'file-binary': 'hex', 'file-config': 'settings',
    'file-data': 'json', 'file-db': 'database', 'file-font': 'font', 'file-image': 'image',
    'file-key': 'key', 'file-log': 'log', 'file-script': 'console', 'file-table': 'table',
    'file-text': 'document', 'file-video': 'video',
  };
  for (const [k, v] of Object.entries(types)) {
    r.add('type', k, v);
    used.add(v);
  }
  r.add('default', 'dir', theme.folder);
  r.add('default', 'file', theme.file);
  used.add(theme.folder);
  used.add(theme.file);
  for (const name of [...used].sort()) {
    const def = theme.iconDefinitions[name];
    if (!def) throw new Error(`material: no drawing for ${name}`);
    r.add('icon', name, clean(fs.readFileSync(path.join(dist, def.iconPath), 'utf8')));
  }
  return { id: 'material', version: ver, text: r.text(), counts: r.summary() };
}

// Seti UI's palette: its icons are single-colour glyphs named with a colour.
const SETI_COLORS = {
  blue: '#519aba', grey: '#4d5a5e', 'grey-light': '#6d8086', green: '#8dc149',
  orange: '#e37933', pink: '#f55385', purple: '#a074c4', red: '#cc3e44', white: '#d4d7d6',
  yellow: '#cbcb41', ignore: '#41535b',
};
// White glyphs vanish on a light background; their light drawing takes the darker grey.
const SETI_LIGHT_WHITE = '#6d8086';
// Seti UI's glyph set has no folder; this one is drawn in the same 32-unit box.
const SETI_FOLDER = '<svg viewBox="0 0 32 32"><path d="M5 9c0-1.1.9-2 2-2h6l2.5 2.5H25c1.1 0 2 .9 2 2V23c0 1.1-.9 2-2 2H7c-1.1 0-2-.9-2-2V9z"/></svg>';

function seti() {
  const pkg = '@peoplesgrocers/seti-ui-file-icons';
  const ver = version(pkg);
  const lib = path.join(NM, pkg, 'lib');
  const defs = JSON.parse(fs.readFileSync(path.join(lib, 'definitions.json')));
  const glyphs = JSON.parse(fs.readFileSync(path.join(lib, 'icons.json')));
  glyphs.folder = SETI_FOLDER;
  const r = new Records(`# Seti UI (${pkg}@${ver}, MIT): ${GENERATOR}`);
  const used = new Set();
  const id = ([glyph, color]) => {
    const name = `${glyph}~${color}`;
    used.add(name);
    return name;
  };
  const names = new Map();
  for (const [k, v] of Object.entries(defs.files)) names.set(k.toLowerCase(), id(v));
  // Partial names are matched anywhere in a file name upstream; the exact ones are kept.
  for (const [k, v] of defs.partials) if (!names.has(k.toLowerCase())) names.set(k.toLowerCase(), id(v));
  for (const [k, v] of names) r.add('name', k, v);
  for (const [k, v] of Object.entries(defs.extensions)) r.add('ext', k.replace(/^\./, '').toLowerCase(), id(v));
  const types = {
    'file-archive': 'zip~grey-light', 'file-audio': 'audio~purple', 'file-binary': 'hex~grey-light',
    'file-config': 'config~grey-light', 'file-data': 'json~yellow', 'file-db': 'db~pink',
    'file-font': 'font~red', 'file-image': 'image~purple', 'file-key': 'lock~green',
    'file-log': 'clock~grey-light', 'file-script': 'shell~green', 'file-table': 'csv~green',
    'file-video': 'video~pink',
  };
  for (const [k, v] of Object.entries(types)) {
    r.add('type', k, v);
    used.add(v);
  }
  r.add('default', 'dir', id(['folder', 'grey-light']));
  r.add('default', 'file', id(defs.default));
  const draw = (glyph, fill) => clean(glyphs[glyph].replace(/<svg\b/, `<svg fill="${fill}"`));
  for (const name of [...used].sort()) {
    const [glyph, color] = name.split('~');
    if (!glyphs[glyph]) throw new Error(`seti: no glyph ${glyph}`);
    if (!SETI_COLORS[color]) throw new Error(`seti: no colour ${color}`);
    r.add('icon', name, draw(glyph, SETI_COLORS[color]));
    if (color === 'white') r.add('light-icon', name, draw(glyph, SETI_LIGHT_WHITE));
  }
  return { id: 'seti', version: ver, text: r.text(), counts: r.summary() };
}

export function filePacks() {
  return [material(), seti()];
}
