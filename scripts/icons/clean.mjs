// One icon's SVG as one line that Qt SVG draws the way a browser would: no prolog, comments,
// titles, descriptions, scripts or metadata; class rules of an embedded style sheet written onto
// the elements as attributes (Qt SVG applies no classes); currentColor kept.

const DROP = ['title', 'desc', 'script', 'metadata', 'sodipodi:namedview'];

function classRules(svg) {
  const rules = {};
  for (const [, body] of svg.matchAll(/<style[^>]*>([\s\S]*?)<\/style>/g)) {
    for (const [, sel, decl] of body.matchAll(/([^{}]+)\{([^}]*)\}/g)) {
      const attrs = decl.split(';').map((d) => d.split(':').map((x) => x.trim()))
        .filter(([k, v]) => k && v);
      for (const s of sel.split(',')) {
        const m = s.trim().match(/^\.([\w-]+)$/);
        if (m) rules[m[1]] = [...(rules[m[1]] ?? []), ...attrs];
      }
    }
  }
  return rules;
}

export function clean(svg) {
  let s = svg.replace(/<\?xml[\s\S]*?\?>/g, '').replace(/<!DOCTYPE[\s\S]*?>/g, '')
    .replace(/<!--[\s\S]*?-->/g, '');
  for (const tag of DROP) {
    s = s.replace(new RegExp(`<${tag}\\b[^>]*/>`, 'g'), '')
      .replace(new RegExp(`<${tag}\\b[^>]*>[\\s\\S]*?</${tag}>`, 'g'), '');
  }
  const rules = classRules(s);
  s = s.replace(/<style[^>]*>[\s\S]*?<\/style>/g, '');
  s = s.replace(/<([\w:-]+)([^>]*?)\sclass="([^"]*)"([^>]*)>/g, (all, tag, a, cls, b) => {
    const present = new Set([...`${a} ${b}`.matchAll(/([\w:-]+)=/g)].map((m) => m[1]));
    const extra = [];
    for (const c of cls.split(/\s+/)) {
      for (const [k, v] of rules[c] ?? []) {
        if (present.has(k)) continue;
        present.add(k);
        extra.push(`${k}="${v}"`);
      }
    }
    return `<${tag}${a}${b}${extra.length ? ' ' + extra.join(' ') : ''}>`;
  });
  s = s.replace(/\s(data-[\w-]+|xml:space|aria-[\w-]+|role|focusable)="[^"]*"/g, '');
  // Some sets spell the view box as its React property; a renderer takes only viewBox, and
  // without it draws the icon's 24 units in a box of 1em, cut to its corner.
  s = s.replace(/(<svg\b[^>]*\s)view-box=/, '$1viewBox=');
  s = s.replace(/<defs>\s*<\/defs>/g, '').replace(/<g>\s*<\/g>/g, '');
  if (!/<svg[^>]*\sxmlns=/.test(s)) s = s.replace(/<svg\b/, '<svg xmlns="http://www.w3.org/2000/svg"');
  s = s.replace(/[\r\n\t]+/g, ' ').replace(/ {2,}/g, ' ').replace(/>\s+</g, '><')
    .replace(/\s+\/>/g, '/>').trim();
  return s;
}
