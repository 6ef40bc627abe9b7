// Which drawing of each icon set stands for each interface icon name, and where the sets keep
// their files. A vocabulary name maps to candidates tried in order; the first that the set has
// is taken. `missing` lists the names a set is known not to fill; the generator fails when what
// it finds differs from that list.

import fs from 'node:fs';
import path from 'node:path';

export const NM = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules');

// The vocabulary in the built-in set's order.
export const ORDER = `terminal folder file globe sparkle activity plus x play stop cut select-all nut
search bolt chevron chevron-up chevron-right tunnel pencil clock arrow-up arrow-left arrow-right
external upload download refresh eye eye-off server layout check panel-left panel-right wrap image
fit split-right split-down copy paste lock unlock home chart book cloud database box bug mail chat
star link shield cpu monitor gauge code bell list calendar pin users branch grip help key palette
keyboard sliders info mini workbench file-code file-script file-text file-data file-config
file-image file-video file-audio file-archive file-table file-key file-db file-log file-binary
file-font`.split(/\s+/);

// Generic candidates, in the hyphenated form most sets use; each set's `norm` adapts them.
const COMMON = {
  terminal: ['terminal', 'square-terminal', 'terminal-box', 'console'],
  folder: ['folder'],
  file: ['file', 'document', 'file-blank'],
  globe: ['globe', 'world', 'earth', 'language'],
  sparkle: ['sparkle', 'sparkles', 'magic', 'stars', 'star-shine'],
  activity: ['activity', 'pulse', 'heartbeat', 'chart-line'],
  plus: ['plus', 'add'],
  x: ['x', 'close', 'xmark', 'dismiss', 'cross'],
  play: ['play', 'play-arrow', 'caret-right'],
  stop: ['stop', 'square', 'stop-circle'],
  cut: ['scissors', 'cut', 'content-cut'],
  'select-all': ['select-all', 'selection-all', 'square-dashed', 'box-select'],
  nut: ['nut', 'hexagon', 'settings', 'gear', 'cog'],
  search: ['search', 'magnifying-glass', 'magnifier', 'zoom'],
  bolt: ['bolt', 'zap', 'lightning', 'flash', 'thunder'],
  chevron: ['chevron-down', 'caret-down', 'expand-more', 'nav-arrow-down', 'down'],
  'chevron-up': ['chevron-up', 'caret-up', 'expand-less', 'nav-arrow-up', 'up'],
  'chevron-right': ['chevron-right', 'caret-right', 'nav-arrow-right', 'right'],
  tunnel: ['tunnel', 'cable', 'route', 'plug', 'pipe', 'arrows-left-right', 'swap-horizontal'],
  pencil: ['pencil', 'edit', 'pen'],
  clock: ['clock', 'time', 'schedule', 'alarm'],
  'arrow-up': ['arrow-up'],
  'arrow-left': ['arrow-left', 'arrow-back'],
  'arrow-right': ['arrow-right', 'arrow-forward'],
  external: ['external-link', 'open-in-new', 'link-external', 'arrow-up-right-from-square',
    'box-arrow-up-right', 'launch', 'open-new-window', 'share'],
  upload: ['upload', 'cloud-upload', 'arrow-upload'],
  download: ['download', 'arrow-download', 'cloud-download'],
  refresh: ['refresh', 'refresh-cw', 'rotate-cw', 'arrow-clockwise', 'sync', 'reload', 'rotate-right',
    'redo'],
  eye: ['eye', 'visibility', 'view'],
  'eye-off': ['eye-off', 'eye-slash', 'visibility-off', 'eye-closed', 'view-off', 'eye-invisible',
    'eye-close', 'eye-hide', 'invisible'],
  server: ['server', 'dns', 'servers'],
  layout: ['layout', 'layout-dashboard', 'dashboard', 'grid', 'layout-grid', 'columns'],
  check: ['check', 'checkmark', 'done'],
  'panel-left': ['panel-left', 'layout-sidebar', 'sidebar-left', 'layout-sidebar-left',
    'left-panel-open', 'side-panel-left', 'panel-left-open'],
  'panel-right': ['panel-right', 'layout-sidebar-right', 'sidebar-right', 'right-panel-open',
    'side-panel-right', 'panel-right-open'],
  wrap: ['wrap-text', 'text-wrap', 'wrap', 'word-wrap', 'text-wrapping'],
  image: ['image', 'photo', 'picture'],
  fit: ['fit', 'maximize', 'fit-screen', 'fullscreen', 'expand', 'arrows-maximize', 'scan',
    'fit-to-screen', 'zoom-fit', 'screen-full'],
  'split-right': ['columns-2', 'split-horizontal', 'layout-columns', 'columns', 'split-screen',
    'split-vertical', 'split'],
  'split-down': ['rows-2', 'split-vertical', 'layout-rows', 'rows', 'split-screen-vertical',
    'split-horizontal'],
  copy: ['copy', 'content-copy', 'clone', 'files', 'duplicate'],
  paste: ['clipboard-paste', 'paste', 'content-paste', 'clipboard'],
  lock: ['lock', 'locked', 'padlock'],
  unlock: ['lock-open', 'unlock', 'unlocked', 'lock-unlocked', 'unlock-alt'],
  home: ['house', 'home'],
  chart: ['chart-bar', 'bar-chart', 'chart', 'chart-column', 'analytics', 'graph', 'bar-chart-2'],
  book: ['book', 'book-open', 'menu-book'],
  cloud: ['cloud'],
  database: ['database', 'db', 'storage'],
  box: ['box', 'package', 'cube', 'inventory', 'archive'],
  bug: ['bug', 'bug-report', 'debug'],
  mail: ['mail', 'envelope', 'email'],
  chat: ['message-square', 'chat', 'message', 'message-circle', 'chat-bubble', 'comment', 'chatbubble',
    'chat-dots'],
  star: ['star'],
  link: ['link'],
  shield: ['shield'],
  cpu: ['cpu', 'chip', 'memory', 'microchip', 'processor'],
  monitor: ['monitor', 'desktop', 'display', 'screen', 'computer', 'tv'],
  gauge: ['gauge', 'speedometer', 'dashboard', 'meter', 'speed'],
  code: ['code', 'code-xml', 'brackets'],
  bell: ['bell', 'notifications', 'alert', 'notification'],
  list: ['list', 'list-ul', 'format-list-bulleted', 'list-bulleted', 'menu'],
  calendar: ['calendar', 'calendar-today', 'calendar-month', 'date'],
  pin: ['pin', 'pushpin', 'push-pin', 'map-pin', 'location'],
  users: ['users', 'group', 'people', 'team', 'user-multiple'],
  branch: ['git-branch', 'branch', 'code-branch', 'fork', 'source-branch'],
  grip: ['grip-vertical', 'grip', 'drag-indicator', 'drag', 'dots-six-vertical', 'grabber',
    'drag-handle', 'more-vertical'],
  help: ['help', 'circle-help', 'help-circle', 'question', 'question-circle', 'question-mark'],
  key: ['key', 'vpn-key'],
  palette: ['palette', 'color-palette', 'paint', 'color'],
  keyboard: ['keyboard'],
  sliders: ['sliders', 'sliders-horizontal', 'tune', 'settings-adjust', 'adjustments', 'filter',
    'options'],
  info: ['info', 'circle-info', 'info-circle', 'information'],
  mini: ['minimize', 'minimize-2', 'picture-in-picture', 'pip', 'shrink', 'collapse'],
  workbench: ['app-window', 'window', 'browser', 'application', 'web-asset', 'layout-panel-left',
    'app'],
  'file-code': ['file-code', 'file-code-2', 'code-file', 'document-code'],
  'file-script': ['file-terminal', 'file-script', 'script', 'file-shell', 'terminal-square'],
  'file-text': ['file-text', 'file-lines', 'text-file', 'document-text', 'article', 'description'],
  'file-data': ['file-json', 'file-braces', 'data-object', 'file-data', 'json'],
  'file-config': ['file-cog', 'file-settings', 'file-gear', 'settings-file'],
  'file-image': ['file-image', 'image-file', 'document-image', 'file-picture'],
  'file-video': ['file-video', 'video-file', 'file-movie', 'document-video', 'file-play', 'video'],
  'file-audio': ['file-audio', 'file-music', 'audio-file', 'file-sound', 'music', 'audio'],
  'file-archive': ['file-archive', 'file-zip', 'folder-zip', 'archive', 'zip'],
  'file-table': ['file-spreadsheet', 'file-table', 'file-excel', 'table', 'sheet', 'spreadsheet'],
  'file-key': ['file-key', 'file-lock', 'key-file', 'document-key', 'file-protect'],
  'file-db': ['file-database', 'database-file', 'file-db', 'file-storage'],
  'file-log': ['file-log', 'file-clock', 'scroll-text', 'file-time', 'document-log', 'receipt'],
  'file-binary': ['file-binary', 'file-digit', 'binary', 'file-bin'],
  'file-font': ['file-type', 'file-font', 'font', 'text-font', 'typography'],
};

const exists = (p) => fs.existsSync(p);
const dash = (s) => s;
const snake = (s) => s.replace(/-/g, '_');

// A set whose files are `dir/<name><suffix>.svg`, with per-style folders or suffixes.
function files(root, styleDirs, norm = dash) {
  return {
    find(style, cand) {
      const [dir, pre, suf] = styleDirs[style];
      const p = path.join(NM, root, dir, `${pre}${norm(cand)}${suf}.svg`);
      return exists(p) ? p : null;
    },
  };
}

export const PACKS = [
  {
    id: 'lucide', homepage: 'https://lucide.dev', name: 'Lucide', pkg: 'lucide-static', license: 'ISC', styles: ['regular'],
    missing: [], ...files('lucide-static/icons', { regular: ['', '', ''] }),
    map: {
      sparkle: ['sparkles'], stop: ['square'], 'select-all': ['square-dashed-mouse-pointer',
        'square-dashed'], nut: ['nut'], tunnel: ['cable'], external: ['external-link'],
      layout: ['layout-dashboard'], fit: ['maximize'], mini: ['minimize-2'],
      workbench: ['app-window'], 'file-script': ['file-terminal'], 'file-data': ['file-braces',
        'file-json'], 'file-config': ['file-cog'], 'file-video': ['file-video-camera', 'file-play',
        'file-video'], 'file-audio': ['file-music', 'file-audio', 'file-volume-2'],
      'file-archive': ['file-archive'], 'file-table': ['file-spreadsheet'], 'file-key':
        ['file-key'], 'file-db': ['file-stack', 'file-box'], 'file-log': ['file-clock'],
      'file-binary': ['file-digit'], 'file-font': ['file-type'], chat: ['message-square'],
      grip: ['grip-vertical'], help: ['circle-help'], chart: ['chart-column', 'chart-bar'],
      home: ['house'], gauge: ['gauge'], sliders: ['sliders-horizontal'], info: ['info'],
    },
  },
  {
    id: 'tabler', homepage: 'https://tabler.io/icons', name: 'Tabler Icons', pkg: '@tabler/icons', license: 'MIT', styles: ['regular'],
    missing: [], ...files('@tabler/icons/icons', { regular: ['outline', '', ''] }),
    map: {
      terminal: ['terminal-2'], stop: ['player-stop'], play: ['player-play'], 'select-all':
        ['select-all'], nut: ['nut'], tunnel: ['plug-connected'], external: ['external-link'],
      layout: ['layout-dashboard'], fit: ['maximize'], mini: ['minimize'], workbench:
        ['app-window'], 'file-script': ['file-code-2'], 'file-data': ['json', 'file-analytics'],
      'file-config': ['file-settings'], 'file-video': ['file-movie'], 'file-audio': ['file-music'],
      'file-archive': ['file-zip'], 'file-table': ['file-spreadsheet'], 
      'file-db': ['file-database'], 'file-log': ['file-time'], 'file-binary': ['file-digit'],
      'file-font': ['file-typography'], chat: ['message'], grip: ['grip-vertical'], help:
        ['help'], chart: ['chart-bar'], home: ['home'], gauge: ['gauge'], sliders:
        ['adjustments-horizontal'], info: ['info-circle'], 'panel-left': ['layout-sidebar'],
      'panel-right': ['layout-sidebar-right'], 'split-right': ['layout-columns'], 'split-down':
        ['layout-rows'], wrap: ['text-wrap'], refresh: ['refresh'], paste: ['clipboard'],
      unlock: ['lock-open'], box: ['box'], sparkle: ['sparkles'], branch: ['git-branch'],
      'file-image': ['file-type-jpg'], 'file-key': ['file-certificate'], monitor: ['device-desktop'],
    },
  },
  {
    id: 'phosphor', homepage: 'https://phosphoricons.com', name: 'Phosphor', pkg: '@phosphor-icons/core', license: 'MIT',
    styles: ['regular', 'thin', 'light', 'bold', 'fill', 'duotone'], missing: [],
    ...files('@phosphor-icons/core/assets', {
      regular: ['regular', '', ''], thin: ['thin', '', '-thin'], light: ['light', '', '-light'],
      bold: ['bold', '', '-bold'], fill: ['fill', '', '-fill'], duotone: ['duotone', '', '-duotone'],
    }),
    map: {
      terminal: ['terminal-window'], sparkle: ['sparkle'], x: ['x'], stop: ['stop'], 'select-all':
        ['selection-all'], nut: ['nut'], tunnel: ['plugs-connected'], chevron: ['caret-down'],
      'chevron-up': ['caret-up'], 'chevron-right': ['caret-right'], pencil: ['pencil-simple'],
      external: ['arrow-square-out'], refresh: ['arrow-clockwise'], eye: ['eye'], 'eye-off':
        ['eye-slash'], server: ['hard-drives'], layout: ['layout'], 'panel-left': ['sidebar'],
      'panel-right': ['sidebar-simple'], wrap: ['text-align-left'], fit: ['arrows-out'],
      'split-right': ['columns'], 'split-down': ['rows'], paste: ['clipboard-text'], unlock:
        ['lock-open'], chart: ['chart-bar'], book: ['book-open'], box: ['package'], mail:
        ['envelope'], chat: ['chat-circle'], cpu: ['cpu'], monitor: ['monitor'], gauge: ['gauge'],
      code: ['code'], list: ['list'], pin: ['push-pin'], branch: ['git-branch'], grip:
        ['dots-six-vertical'], help: ['question'], palette: ['palette'], sliders:
        ['sliders-horizontal'], mini: ['arrows-in'], workbench: ['app-window'], 'file-code':
        ['file-code'], 'file-script': ['file-sh', 'terminal'], 'file-text': ['file-text'],
      'file-data': ['brackets-curly', 'file-js'], 'file-config': ['gear-six'], 'file-image':
        ['file-image'], 'file-video': ['file-video'], 'file-audio': ['file-audio'], 'file-archive':
        ['file-zip', 'file-archive'], 'file-table': ['file-csv', 'table'], 'file-key': ['file-lock'],
      'file-db': ['file-sql'], 'file-log': ['file-text', 'scroll'], 'file-binary': ['binary'],
      'file-font': ['text-aa'], bolt: ['lightning'], users: ['users'], activity:
        ['pulse'], search: ['magnifying-glass'], home: ['house'], info: ['info'],
    },
  },
  {
    id: 'fluent', homepage: 'https://github.com/microsoft/fluentui-system-icons', name: 'Fluent UI System Icons', pkg: '@fluentui/svg-icons', license: 'MIT',
    styles: ['regular', 'fill'], missing: [],
    find(style, cand) {
      const suf = style === 'fill' ? 'filled' : 'regular';
      for (const size of [20, 24, 16, 28, 32]) {
        const p = path.join(NM, '@fluentui/svg-icons/icons', `${snake(cand)}_${size}_${suf}.svg`);
        if (exists(p)) return p;
      }
      return null;
    },
    map: {
      terminal: ['window-console'], file: ['document'], globe: ['globe'], sparkle: ['sparkle'],
      activity: ['pulse'], plus: ['add'], x: ['dismiss'], play: ['play'], stop: ['stop'], cut:
        ['cut'], 'select-all': ['select-all-on'], nut: ['settings'], bolt: ['flash'], chevron:
        ['chevron-down'], tunnel: ['plug-connected'], pencil: ['edit'], external: ['open'],
      upload: ['arrow-upload'], download: ['arrow-download'], refresh: ['arrow-clockwise'],
      'eye-off': ['eye-off'], server: ['server'], layout: ['grid'], check: ['checkmark'],
      'panel-left': ['panel-left'], 'panel-right': ['panel-right'], wrap: ['text-wrap'], fit:
        ['arrow-maximize'], 'split-right': ['split-vertical'], 'split-down': ['split-horizontal'],
      paste: ['clipboard-paste'], lock: ['lock-closed'], unlock: ['lock-open'], chart:
        ['data-bar-vertical'], book: ['book'], box: ['box'], mail: ['mail'], chat: ['chat'],
      cpu: ['developer-board'], monitor: ['desktop'], gauge: ['gauge'], code: ['code'], bell:
        ['alert'], list: ['text-bullet-list-ltr', 'list'], pin: ['pin'], users: ['people'],
      branch: ['branch'], grip: ['re-order-dots-vertical'], help: ['question-circle'], palette:
        ['color'], sliders: ['options'], mini: ['arrow-minimize'], workbench: ['window'],
      'file-code': ['document-code'], 'file-script': ['document-chevron-double',
        'window-dev-tools'], 'file-text': ['document-text'], 'file-data': ['document-data',
        'braces'], 'file-config': ['document-settings'], 'file-image': ['document-image'],
      'file-video': ['video-clip'], 'file-audio': ['music-note-2'], 'file-archive':
        ['folder-zip'], 'file-table': ['document-table'], 'file-key': ['document-lock'],
      'file-db': ['database'], 'file-log': ['document-bullet-list-clock'], 'file-binary':
        ['document-one-page'], 'file-font': ['text-font'], eye: ['eye'], key: ['key'], link:
        ['link'], home: ['home'],
    },
  },
  {
    id: 'material', homepage: 'https://fonts.google.com/icons', name: 'Material Symbols', pkg: '@material-symbols/svg-400',
    license: 'Apache-2.0',
    styles: ['regular', 'rounded', 'sharp', 'fill', 'rounded-fill', 'sharp-fill'], missing: [],
    ...files('@material-symbols/svg-400', {
      regular: ['outlined', '', ''], rounded: ['rounded', '', ''], sharp: ['sharp', '', ''],
      fill: ['outlined', '', '-fill'], 'rounded-fill': ['rounded', '', '-fill'],
      'sharp-fill': ['sharp', '', '-fill'],
    }, snake),
    map: {
      file: ['draft'], globe: ['language'], sparkle: ['auto-awesome'], activity: ['monitor-heart',
        'ecg-heart'], plus: ['add'], x: ['close'], play: ['play-arrow'], stop: ['stop'], cut:
        ['content-cut'], 'select-all': ['select-all'], nut: ['settings'], bolt: ['bolt'],   'chevron-right': ['chevron-right'],
      tunnel: ['cable'], pencil: ['edit'], clock: ['schedule'], external: ['open-in-new'],
      refresh: ['refresh'], 'eye-off': ['visibility-off'], eye: ['visibility'], server: ['dns'],
      layout: ['dashboard'], 'panel-left': ['left-panel-open'], 'panel-right':
        ['right-panel-open'], wrap: ['wrap-text'], fit: ['fit-screen'], 'split-right':
        ['vertical-split'], 'split-down': ['horizontal-split'], paste: ['content-paste'], copy:
        ['content-copy'], unlock: ['lock-open'], chart: ['bar-chart'], book: ['menu-book'], box:
        ['package-2', 'inventory-2'], bug: ['bug-report'], chat: ['chat'], cpu: ['memory'],
      monitor: ['desktop-windows'], gauge: ['speed'], bell: ['notifications'], list: ['list'],
      calendar: ['calendar-today'], pin: ['push-pin'], users: ['group'], branch: ['fork-right',
        'alt-route'], grip: ['drag-indicator'], help: ['help'], key: ['key'], sliders: ['tune'],
      mini: ['picture-in-picture-alt'], workbench: ['web-asset'], 'file-code': ['code-blocks'],
      'file-script': ['terminal'], 'file-text': ['description'], 'file-data': ['data-object'],
      'file-config': ['settings-applications'], 'file-image': ['image'], 'file-video':
        ['video-file'], 'file-audio': ['audio-file'], 'file-archive': ['folder-zip'],
      'file-table': ['table-view'], 'file-key': ['key-vertical'], 'file-db': ['database'],
      'file-log': ['receipt-long'], 'file-binary': ['memory-alt'], 'file-font': ['font-download'],
      terminal: ['terminal'], home: ['home'],
      'arrow-up': ['arrow-upward'], chevron: ['keyboard-arrow-down'], 'chevron-up': ['keyboard-arrow-up'],
    },
  },
  {
    id: 'codicons', homepage: 'https://github.com/microsoft/vscode-codicons', name: 'Codicons', pkg: '@vscode/codicons', license: 'CC-BY-4.0',
    styles: ['regular'], missing: ['cut'], ...files('@vscode/codicons/src/icons', {
      regular: ['', '', ''] }),
    map: {
      file: ['file'], sparkle: ['sparkle'], activity: ['pulse'], plus: ['add'], x: ['close'],
      play: ['play'], stop: ['debug-stop'], cut: [],  nut:
        ['settings-gear'],  tunnel: ['plug'], pencil: ['edit'], external:
        ['link-external'], upload: ['cloud-upload'], download: ['cloud-download'], refresh:
        ['refresh'], 'eye-off': ['eye-closed'], server: ['server'], layout: ['layout'],
      'panel-left': ['layout-sidebar-left'], 'panel-right': ['layout-sidebar-right'], wrap:
        ['word-wrap'], image: ['file-media'], fit: ['screen-full'], 'split-right':
        ['split-horizontal'], 'split-down': ['split-vertical'], paste: ['clippy'], lock: ['lock'],
      unlock: ['unlock'], chart: ['graph'], book: ['book'], box: ['package'], mail: ['mail'],
      chat: ['comment-discussion'], cpu: ['chip'], monitor: ['device-desktop', 'vm'], gauge:
        ['dashboard'], bell: ['bell'], list: ['list-unordered'], pin: ['pin'], users:
        ['organization'], branch: ['git-branch', 'source-control'], grip: ['gripper'], help:
        ['question'], palette: ['symbol-color'], sliders: ['settings'], mini: ['screen-normal'],
      workbench: ['window'], 'file-code': ['file-code'], 'file-script': ['terminal-bash'],
      'file-text': ['file-text', 'note'], 'file-data': ['json'], 'file-config':
        ['settings-gear', 'gear'], 'file-image': ['file-media'], 'file-video': ['device-camera-video'],
      'file-audio': ['music', 'unmute'], 'file-archive': ['file-zip'], 'file-table': ['table'],
      'file-key': ['key'], 'file-db': ['database'], 'file-log': ['output'], 'file-binary':
        ['file-binary'], 'file-font': ['text-size', 'symbol-text'], calendar:
        ['calendar'], 'arrow-up': ['arrow-up'], 'chevron': ['chevron-down'], 'chevron-up':
        ['chevron-up'], 'chevron-right': ['chevron-right'], clock: ['clock', 'history'], globe:
        ['globe'], home: ['home'],
      bolt: ['symbol-event'], keyboard: ['record-keys'], 'select-all': ['list-selection'], star: ['star-empty'],
    },
  },
  {
    id: 'octicons', homepage: 'https://primer.style/octicons', name: 'Octicons', pkg: '@primer/octicons', license: 'MIT',
    styles: ['regular'], missing: ['cut', 'file-audio', 'keyboard', 'select-all'],
    find(style, cand) {
      for (const size of [16, 24]) {
        const p = path.join(NM, '@primer/octicons/build/svg', `${cand}-${size}.svg`);
        if (exists(p)) return p;
      }
      return null;
    },
    map: {
      cut: [], 'file-audio': [], keyboard: [], 'select-all': [], sparkle: ['sparkle-fill',
        'copilot'], activity: ['pulse'], x: ['x'], stop: ['square'], nut: ['gear'], bolt: ['zap'],
      tunnel: ['plug'], external: ['link-external'], refresh: ['sync'], 'eye-off':
        ['eye-closed'], server: ['server'], layout: ['apps'], 'panel-left': ['sidebar-collapse'],
      'panel-right': ['sidebar-expand'], wrap: ['typography'], fit: ['screen-full'],
      'split-right': ['columns'], 'split-down': ['rows'], paste: ['paste'], copy: ['copy'],
      unlock: ['unlock'], chart: ['graph'], box: ['package'], chat: ['comment-discussion'],
      cpu: ['cpu'], monitor: ['device-desktop'], gauge: ['meter'], list: ['list-unordered'],
      pin: ['pin'], users: ['people'], branch: ['git-branch'], grip: ['grabber'], help:
        ['question'], palette: ['paintbrush'], sliders: ['sliders'], mini: ['screen-normal'],
      workbench: ['browser'], 'file-code': ['file-code'], 'file-script': ['terminal'],
      'file-text': ['file'], 'file-data': ['file-diff'], 'file-config': ['gear'], 'file-image':
        ['file-media'], 'file-video': ['video'], 'file-archive': ['file-zip'], 'file-table':
        ['table'], 'file-key': ['key'], 'file-db': ['database'], 'file-log': ['log'],
      'file-binary': ['file-binary'], 'file-font': ['typography'], file: ['file'], image:
        ['image'], mail: ['mail'], home: ['home'], info: ['info'], globe: ['globe'],
      calendar: ['calendar'], chevron: ['chevron-down'], 'chevron-up': ['chevron-up'],
      'chevron-right': ['chevron-right'], pencil: ['pencil'], clock: ['clock'],
      folder: ['file-directory'],
    },
  },
  {
    id: 'iconoir', homepage: 'https://iconoir.com', name: 'Iconoir', pkg: 'iconoir', license: 'MIT', styles: ['regular'],
    missing: ['keyboard', 'sliders', 'unlock'], ...files('iconoir/icons/regular', {
      regular: ['', '', ''] }),
    map: {
      keyboard: [], sliders: [], unlock: [], terminal: ['terminal'], file: ['page'], globe:
        ['globe'], sparkle: ['sparks'], activity: ['activity'], x: ['xmark'], stop: ['square'],
      cut: ['scissor'], 'select-all': ['select-window', 'frame-select'], nut: ['settings'],
      search: ['search'], bolt: ['flash'], chevron: ['nav-arrow-down'], 'chevron-up':
        ['nav-arrow-up'], 'chevron-right': ['nav-arrow-right'], tunnel: ['ev-plug'], pencil:
        ['edit-pencil'], external: ['open-new-window'], upload: ['upload'], refresh:
        ['refresh-double', 'refresh'], 'eye-off': ['eye-closed'], server: ['server'], layout:
        ['view-grid'], 'panel-left': ['sidebar-collapse'], 'panel-right': ['sidebar-expand'],
      wrap: ['text'], fit: ['expand'], 'split-right': ['view-columns-2'], 'split-down':
        ['view-structure-down', 'table-rows'], paste: ['paste-clipboard'], copy: ['copy'],
      chart: ['stats-report'], book: ['book'], box: ['box-3d-point', 'box'], chat:
        ['chat-bubble'], cpu: ['cpu'], monitor: ['computer'], gauge: ['dashboard-speed'], list:
        ['list'], pin: ['pin'], users: ['group'], branch: ['git-branch'], grip:
        ['drag-hand-gesture', 'drag'], help: ['help-circle'], palette: ['color-filter',
        'palette'], mini: ['collapse'], workbench: ['app-window'], 'file-code': ['code-brackets'],
      'file-script': ['terminal-tag'], 'file-text': ['page'], 'file-data': ['data-transfer-both',
        'code-brackets-square'], 'file-config': ['settings'], 'file-image': ['media-image'],
      'file-video': ['media-video'], 'file-audio': ['music-double-note'], 'file-archive':
        ['archive'], 'file-table': ['table'], 'file-key': ['key'], 'file-db': ['database'],
      'file-log': ['list-select', 'journal'],  'file-font': ['text'],
      image: ['media-image'], home: ['home'], info: ['info-circle'], mail: ['mail'], bell:
        ['bell'], calendar: ['calendar'], clock: ['clock'], lock: ['lock'], key: ['key'],
      'file-binary': ['page-flip'],
    },
  },
  {
    id: 'bootstrap', homepage: 'https://icons.getbootstrap.com', name: 'Bootstrap Icons', pkg: 'bootstrap-icons', license: 'MIT',
    styles: ['regular'], missing: ['branch'], ...files('bootstrap-icons/icons', {
      regular: ['', '', ''] }),
    map: {
      branch: [], terminal: ['terminal'], file: ['file-earmark'], sparkle: ['stars'], activity:
        ['activity'], plus: ['plus-lg'], x: ['x-lg'], play: ['play'], stop: ['stop'], cut:
        ['scissors'], 'select-all': ['bounding-box'], nut: ['nut'], bolt: ['lightning'], tunnel:
        ['plug'], pencil: ['pencil'], external: ['box-arrow-up-right'], refresh:
        ['arrow-clockwise'], server: ['hdd-stack'], layout: ['grid-1x2'], 'panel-left':
        ['layout-sidebar'], 'panel-right': ['layout-sidebar-reverse'], wrap: ['text-wrap'], fit:
        ['arrows-fullscreen'], 'split-right': ['layout-split'], 'split-down':
        ['distribute-vertical'], paste: ['clipboard'], copy: ['copy'], unlock: ['unlock'], chart:
        ['bar-chart'], box: ['box'], mail: ['envelope'], chat: ['chat'], monitor: ['display'],
      gauge: ['speedometer2'], list: ['list-ul'], pin: ['pin'], users: ['people'], grip:
        ['grip-vertical'], help: ['question-circle'], sliders: ['sliders'], mini:
        ['fullscreen-exit'], workbench: ['window'], 'file-code': ['file-earmark-code'],
      'file-script': ['file-earmark-binary', 'terminal'], 'file-text': ['file-earmark-text'],
      'file-data': ['filetype-json'], 'file-config': ['file-earmark-ruled'], 'file-image':
        ['file-earmark-image'], 'file-video': ['file-earmark-play'], 'file-audio':
        ['file-earmark-music'], 'file-archive': ['file-earmark-zip'], 'file-table':
        ['file-earmark-spreadsheet'], 'file-key': ['file-earmark-lock'], 'file-db':
        ['database'], 'file-log': ['file-earmark-medical', 'journal-text'], 'file-binary':
        ['file-earmark-binary'], 'file-font': ['file-earmark-font'], home: ['house'], info:
        ['info-circle'], bell: ['bell'], calendar: ['calendar'], clock: ['clock'],
      'eye-off': ['eye-slash'], cpu: ['cpu'], code: ['code'], keyboard: ['keyboard'], key:
        ['key'], palette: ['palette'], globe: ['globe'], search: ['search'],
    },
  },
  {
    id: 'fontawesome', homepage: 'https://fontawesome.com', name: 'Font Awesome Free', pkg: '@fortawesome/fontawesome-free',
    license: 'CC-BY-4.0', styles: ['fill'], missing: [],
    find(style, cand) {
      for (const dir of ['solid', 'regular', 'brands']) {
        const p = path.join(NM, '@fortawesome/fontawesome-free/svgs', dir, `${cand}.svg`);
        if (exists(p)) return p;
      }
      return null;
    },
    map: {
      terminal: ['terminal'], folder: ['folder'], file: ['file'], globe: ['globe'], sparkle:
        ['wand-magic-sparkles'], activity: ['heart-pulse'], plus: ['plus'], x: ['xmark'], play:
        ['play'], stop: ['stop'], cut: ['scissors'], 'select-all': ['object-group'], nut:
        ['gear'], search: ['magnifying-glass'], bolt: ['bolt'], chevron: ['chevron-down'],
      tunnel: ['plug'], pencil: ['pencil'], external: ['arrow-up-right-from-square'], upload:
        ['upload'], download: ['download'], refresh: ['arrows-rotate'], eye: ['eye'], 'eye-off':
        ['eye-slash'], server: ['server'], layout: ['table-cells-large'], 'panel-left':
        ['table-columns'], 'panel-right': ['bars-staggered'], wrap: ['align-left'], fit:
        ['expand'], 'split-right': ['columns', 'table-columns'], 'split-down': ['grip-lines',
        'bars'], paste: ['paste'], copy: ['copy'], unlock: ['unlock'], home: ['house'], chart:
        ['chart-column', 'chart-simple'], book: ['book'], box: ['box'], mail: ['envelope'],
      chat: ['comment'], cpu: ['microchip'], monitor: ['desktop'], gauge: ['gauge'], code:
        ['code'], list: ['list'], calendar: ['calendar'], pin: ['thumbtack'], users: ['users'],
      branch: ['code-branch'], grip: ['grip-vertical'], help: ['circle-question'], info:
        ['circle-info'], mini: ['compress'], workbench: ['window-maximize'], sliders:
        ['sliders'], 'file-code': ['file-code'], 'file-script': ['file-code'], 'file-text':
        ['file-lines'], 'file-data': ['file-code', 'file-lines'], 'file-config': ['file-pen',
        'gears'], 'file-image': ['file-image'], 'file-video': ['file-video'], 'file-audio':
        ['file-audio'], 'file-archive': ['file-zipper'], 'file-table': ['file-excel',
        'file-csv'], 'file-key': ['file-shield', 'key'], 'file-db': ['database'], 'file-log':
        ['file-waveform', 'file-contract'], 'file-binary': ['file-invoice'], 'file-font':
        ['font'],
    },
  },
  {
    id: 'carbon', homepage: 'https://carbondesignsystem.com', name: 'Carbon', pkg: '@carbon/icons', license: 'Apache-2.0',
    styles: ['regular'], missing: [], ...files('@carbon/icons/svg/32', { regular: ['', '', ''] }),
    map: {
      terminal: ['terminal'], folder: ['folder'], file: ['document-blank', 'document'], globe:
        ['earth', 'globe'], sparkle: ['magic-wand', 'ai'], activity: ['activity'], plus: ['add'],
      x: ['close'], play: ['play'], stop: ['stop'], cut: ['cut'], 'select-all':
        ['select-window', 'select--01'], nut: ['settings'], search: ['search'], bolt:
        ['lightning'], chevron: ['chevron--down'], 'chevron-up': ['chevron--up'],
      'chevron-right': ['chevron--right'], tunnel: ['plug'], pencil: ['edit'], clock: ['time'],
      'arrow-up': ['arrow--up'], 'arrow-left': ['arrow--left'], 'arrow-right': ['arrow--right'],
      external: ['launch'], upload: ['upload'], download: ['download'], refresh: ['renew'],
      eye: ['view'], 'eye-off': ['view--off'], server: ['bare-metal-server', 'server--dns'],
      layout: ['dashboard'], check: ['checkmark'], 'panel-left': ['side-panel-open',
        'open-panel--left'], 'panel-right': ['open-panel--right'], wrap: ['text--wrap'], image:
        ['image'], fit: ['fit-to-screen'], 'split-right': ['column'], 'split-down': ['row'],
      copy: ['copy'], paste: ['paste'], lock: ['locked'], unlock: ['unlocked'], home: ['home'],
      chart: ['chart--bar'], book: ['book'], cloud: ['cloud'],  box:
        ['box'], bug: ['debug'], mail: ['email'], chat: ['chat'], star: ['star'], link:
        ['link'], shield: ['security'], cpu: ['chip'], monitor: ['screen'], gauge:
        ['dashboard-reference', 'meter'], code: ['code'], bell: ['notification'], list:
        ['list'], calendar: ['calendar'], pin: ['pin'], users: ['user--multiple'], branch:
        ['branch'], grip: ['draggable'], help: ['help'], key: ['password'], palette:
        ['color-palette'], keyboard: ['keyboard'], sliders: ['settings--adjust'], info:
        ['information'], mini: ['minimize'], workbench: ['application'], 'file-code':
        ['code-reference', 'document--export'], 'file-script': ['script'], 'file-text':
        ['document'],  'file-config': ['settings-services',
        'document--configuration'],  'file-video':
        ['document--video'], 'file-audio': ['document--audio'], 'file-archive': ['zip'],
      'file-table': ['csv', 'table'], 'file-key': ['document--security'], 'file-db':
        ['data--base--alt'], 'file-log': ['catalog'], 'file-binary': ['document--unknown',
        'binary'],
      database: ['data--base'], 'file-data': ['JSON'], 'file-font': ['text--font'], 'file-image': ['image--reference'],
    },
  },
  {
    id: 'ionicons', homepage: 'https://ionic.io/ionicons', name: 'Ionicons', pkg: 'ionicons', license: 'MIT',
    styles: ['regular', 'fill', 'sharp'],
    missing: ['keyboard', 'panel-left', 'panel-right', 'split-down', 'split-right'],
    ...files('ionicons/dist/svg', { regular: ['', '', '-outline'], fill: ['', '', ''],
      sharp: ['', '', '-sharp'] }),
    map: {
      keyboard: [], 'panel-left': [], 'panel-right': [], 'split-down': [], 'split-right': [],
      terminal: ['terminal'], folder: ['folder'], file: ['document'], globe: ['globe'], sparkle:
        ['sparkles'], activity: ['pulse'], plus: ['add'], x: ['close'], play: ['play'], stop:
        ['stop'], cut: ['cut'], 'select-all': ['scan'], nut: ['settings'], search: ['search'],
      bolt: ['flash'], chevron: ['chevron-down'], 'chevron-up': ['chevron-up'],
      'chevron-right': ['chevron-forward'], tunnel: ['git-network', 'swap-horizontal'], pencil:
        ['pencil'], clock: ['time'], 'arrow-up': ['arrow-up'], 'arrow-left': ['arrow-back'],
      'arrow-right': ['arrow-forward'], external: ['open'], upload: ['cloud-upload'], download:
        ['download'], refresh: ['refresh'], eye: ['eye'], 'eye-off': ['eye-off'], server:
        ['server'], layout: ['grid'], check: ['checkmark'], wrap: ['return-down-back'], image:
        ['image'], fit: ['expand'], copy: ['copy'], paste: ['clipboard'], lock: ['lock-closed'],
      unlock: ['lock-open'], home: ['home'], chart: ['bar-chart'], book: ['book'], cloud:
        ['cloud'], database: ['server'], box: ['cube'], bug: ['bug'], mail: ['mail'], chat:
        ['chatbubble'], star: ['star'], link: ['link'], shield: ['shield'], cpu:
        ['hardware-chip'], monitor: ['desktop'], gauge: ['speedometer'], code: ['code-slash'],
      bell: ['notifications'], list: ['list'], calendar: ['calendar'], pin: ['pin'], users:
        ['people'], branch: ['git-branch'], grip: ['reorder-four'], help: ['help-circle'], key:
        ['key'], palette: ['color-palette'], sliders: ['options'], info:
        ['information-circle'], mini: ['contract'], workbench: ['browsers'], 'file-code':
        ['code-working'], 'file-script': ['terminal'], 'file-text': ['document-text'],
      'file-data': ['code-download'], 'file-config': ['cog'], 'file-image': ['images'],
      'file-video': ['videocam'], 'file-audio': ['musical-notes'], 'file-archive': ['archive'],
      'file-table': ['grid'], 'file-key': ['document-lock'], 'file-db': ['file-tray-stacked'],
      'file-log': ['reader'], 'file-binary': ['barcode'], 'file-font': ['text'],
    },
  },
  {
    id: 'pixelarticons', homepage: 'https://pixelarticons.com', name: 'Pixelarticons', pkg: 'pixelarticons', license: 'MIT',
    styles: ['regular'],
    missing: ['panel-left', 'panel-right', 'select-all', 'split-down', 'split-right'],
    ...files('pixelarticons/svg', { regular: ['', '', ''] }),
    map: {
      'panel-left': [], 'panel-right': [], 'select-all': [], 'split-down': [], 'split-right': [],
      terminal: ['script-text', 'terminal'], file: ['file'], sparkle: ['zap', 'sparkles'],
      activity: ['heart'], x: ['close'], stop: ['checkbox-on', 'square'], nut: ['sliders'],
      bolt: ['zap'], tunnel: ['git-merge', 'link'], pencil: ['edit'], external:
        ['external-link'], refresh: ['reload'], 'eye-off': ['eye-closed'], server: ['server'],
      layout: ['dashboard'], wrap: ['align-left'], fit: ['scale'], paste: ['clipboard'], copy:
        ['copy'], unlock: ['lock-open'], chart: ['chart-bar'], book: ['book'], box: ['archive'],
      chat: ['chat'], cpu: ['device-tablet', 'cpu'], monitor: ['monitor', 'device-laptop'],
      gauge: ['speed-fast', 'battery'], list: ['list'], pin: ['pin'], users: ['users'], branch:
        ['git-branch'], grip: ['drag-and-drop', 'more-vertical'], help: ['mood-neutral',
        'info-box'],  sliders: ['sliders-2', 'sliders'], mini:
        ['minimize'], workbench: ['card-stack', 'layout'], 'file-code': ['code'], 'file-script':
        ['script'], 'file-text': ['file-alt', 'article'], 
       'file-image': ['image'], 'file-video': ['movie', 'video'],
      'file-audio': ['music'], 'file-archive': ['archive'],  'file-key':
        ['lock'], 'file-db': ['server'], 'file-log': ['notes'], 'file-binary': ['file-plus',
        'file'], 'file-font': ['text-colums'], keyboard: ['keyboard'], key: ['key'],
      'file-config': ['settings-cog'], 'file-data': ['braces'], 'file-table': ['grid-3x3'], palette: ['colors-swatch'],
    },
  },
  {
    id: 'antd', homepage: 'https://ant.design/components/icon', name: 'Ant Design Icons', pkg: '@ant-design/icons-svg', license: 'MIT',
    styles: ['regular'], missing: ['cpu', 'file-binary', 'file-data', 'file-script', 'keyboard'],
    ...files('@ant-design/icons-svg/inline-svg/outlined', { regular: ['', '', ''] }),
    map: {
      cpu: [], 'file-binary': [], 'file-data': [], 'file-script': [], keyboard: [], terminal:
        ['code'], folder: ['folder'], file: ['file'], globe: ['global'], sparkle: ['star'],
      activity: ['line-chart'], plus: ['plus'], x: ['close'], play: ['play-circle', 'caret-right'],
      stop: ['stop'], cut: ['scissor'], 'select-all': ['select'], nut: ['setting'], search:
        ['search'], bolt: ['thunderbolt'], chevron: ['down'], 'chevron-up': ['up'],
      'chevron-right': ['right'], tunnel: ['api'], pencil: ['edit'], clock: ['clock-circle'],
      'arrow-up': ['arrow-up'], 'arrow-left': ['arrow-left'], 'arrow-right': ['arrow-right'],
      external: ['export'], upload: ['upload'], download: ['download'], refresh: ['reload'],
      eye: ['eye'], 'eye-off': ['eye-invisible'], server: ['cloud-server'], layout: ['layout'],
      check: ['check'], 'panel-left': ['menu-fold'], 'panel-right': ['menu-unfold'], wrap:
        ['enter'], image: ['picture'], fit: ['fullscreen'], 'split-right': ['column-width'],
      'split-down': ['column-height'], copy: ['copy'], paste: ['snippets'], lock: ['lock'],
      unlock: ['unlock'], home: ['home'], chart: ['bar-chart'], book: ['book'], cloud:
        ['cloud'], database: ['database'], box: ['inbox', 'container'], bug: ['bug'], mail:
        ['mail'], chat: ['message'], star: ['star'], link: ['link'], shield: ['safety'],
      monitor: ['desktop'], gauge: ['dashboard'], code: ['code'], bell: ['bell'], list:
        ['unordered-list'], calendar: ['calendar'], pin: ['pushpin'], users: ['team'], branch:
        ['branches'], grip: ['holder', 'drag'], help: ['question-circle'], key: ['key'], palette:
        ['bg-colors'], sliders: ['control'], info: ['info-circle'], mini: ['fullscreen-exit'],
      workbench: ['appstore'], 'file-code': ['file-text'], 'file-text': ['file-markdown'],
      'file-config': ['file-sync'], 'file-image': ['file-image'], 'file-video': ['video-camera'],
      'file-audio': ['sound'], 'file-archive': ['file-zip'], 'file-table': ['file-excel'],
      'file-key': ['file-protect'], 'file-db': ['hdd'], 'file-log': ['profile'], 'file-font':
        ['font-size'],
    },
  },
  {
    id: 'tdesign', homepage: 'https://tdesign.tencent.com', name: 'TDesign Icons', pkg: 'tdesign-icons-svg', license: 'MIT',
    styles: ['regular'], missing: ['bolt', 'box', 'select-all'],
    ...files('tdesign-icons-svg/src', { regular: ['', '', ''] }),
    map: {
      bolt: [], box: [], 'select-all': [], terminal: ['code-1', 'code'], folder: ['folder'],
      file: ['file'], globe: ['internet'], sparkle: ['star'], activity: ['chart-line',
        'heart'], plus: ['add'], x: ['close'], play: ['play'], stop: ['stop'], cut: ['cut'],
      nut: ['setting'], search: ['search'], chevron: ['chevron-down'], 'chevron-up':
        ['chevron-up'], 'chevron-right': ['chevron-right'], tunnel: ['swap'], pencil: ['edit'],
      clock: ['time'], 'arrow-up': ['arrow-up'], 'arrow-left': ['arrow-left'], 'arrow-right':
        ['arrow-right'], external: ['jump'], upload: ['upload'], download: ['download'], refresh:
        ['refresh'], eye: ['browse'], 'eye-off': ['browse-off'], server: ['server'], layout:
        ['layout'], check: ['check'], 'panel-left': ['view-column'], 'panel-right':
        ['view-module'], wrap: ['enter'], image: ['image'], fit: ['fullscreen'], 'split-right':
        ['view-column'], 'split-down': ['view-list'], copy: ['copy'], paste: ['paste'], lock:
        ['lock-on'], unlock: ['lock-off'], home: ['home'], chart: ['chart-bar'], book:
        ['book'], cloud: ['cloud'], database: ['data-base', 'data'], bug: ['bug'], mail:
        ['mail'], chat: ['chat'], star: ['star'], link: ['link'], shield: ['secured'], cpu:
        ['chip'], monitor: ['desktop'], gauge: ['dashboard'], code: ['code'], bell:
        ['notification'], list: ['view-list'], calendar: ['calendar'], pin: ['pin'], users:
        ['usergroup'], branch: ['fork'], grip: ['drag-move', 'move'], help: ['help-circle'],
      key: ['key'], palette: ['palette'], keyboard: ['keyboard'], sliders: ['adjustment'],
      info: ['info-circle'], mini: ['fullscreen-exit'], workbench: ['app'], 'file-code':
        ['file-code'], 'file-script': ['file-code-1', 'code'], 'file-text': ['file-word',
        'file'], 'file-data': ['file-paste'], 'file-config': ['file-setting'], 'file-image':
        ['file-image'], 'file-video': ['video'], 'file-audio': ['file-music', 'sound'],
      'file-archive': ['file-zip'], 'file-table': ['file-excel'], 'file-key': ['file-safety',
        'file-locked'], 'file-db': ['data-base'], 'file-log': ['file-paste', 'file'],
      'file-binary': ['file-unknown', 'file'], 'file-font': ['textformat-bold'],
    },
  },
  {
    id: 'mingcute', homepage: 'https://www.mingcute.com', name: 'MingCute', pkg: 'mingcute_icon', license: 'Apache-2.0',
    styles: ['regular', 'fill'], missing: [],
    find(style, cand) {
      const suf = style === 'fill' ? '_fill' : '_line';
      const name = `${snake(cand)}${suf}.svg`;
      for (const dir of fs.readdirSync(path.join(NM, 'mingcute_icon/svg'))) {
        const p = path.join(NM, 'mingcute_icon/svg', dir, name);
        if (exists(p)) return p;
      }
      return null;
    },
    map: {
      terminal: ['terminal-box'], file: ['file'], globe: ['earth', 'world'], sparkle: ['sparkles'],
      activity: ['pulse'], plus: ['add'], x: ['close'], play: ['play'], stop: ['stop'], cut:
        ['scissors'],  nut: ['settings-3'], bolt: ['flash'], chevron:
        ['down'], 'chevron-up': ['up'], 'chevron-right': ['right'], tunnel: ['plugin-2',
        'link-2'], pencil: ['pencil'], clock: ['time'], 'arrow-up': ['arrow-up'], 'arrow-left':
        ['arrow-left'], 'arrow-right': ['arrow-right'], external: ['external-link'], upload:
        ['upload'], download: ['download'], refresh: ['refresh-2'], eye: ['eye-2', 'eye'],
      'eye-off': ['eye-close'], server: ['server'], layout: ['layout'], check: ['check'],
      'panel-left': ['layout-left'], 'panel-right': ['layout-right'], wrap: ['text-wrap',
        'align-left'], image: ['pic'], fit: ['fullscreen'], 'split-right': ['layout-6',
        'columns-2'], 'split-down': ['layout-5', 'rows-2'], copy: ['copy-2'], paste: ['paste'],
      lock: ['lock'], unlock: ['unlock'], home: ['home-2'], chart: ['chart-bar'], book:
        ['book-2'], cloud: ['cloud'], database: ['database'], box: ['box'], bug: ['bug'], mail:
        ['mail'], chat: ['chat-1'], star: ['star'], link: ['link'], shield: ['shield'], cpu:
        ['chip'], monitor: ['computer'], gauge: ['dashboard-2', 'dashboard'], code: ['code'],
      bell: ['notification'], list: ['list-check'], calendar: ['calendar'], pin: ['pin'],
      users: ['group'], branch: ['git-branch'], grip: ['dots-vertical', 'more-2'], help:
        ['question'], key: ['key-2'], palette: ['palette'], keyboard: ['keyboard'], sliders:
        ['settings-6', 'settings-5'], info: ['information'], mini: ['fullscreen-exit'],
       'file-code': ['file-code'], 'file-script': ['terminal'],
      'file-text': ['file-info', 'document'], 'file-data': ['braces'], 'file-config':
        ['file-check', 'settings-1'], 'file-image': ['pic-2'], 'file-video': ['video'],
      'file-audio': ['music'], 'file-archive': ['zip'], 'file-table': ['table'],   'file-log': ['file-more', 'news'],
       'file-font': ['font'],
      'file-binary': ['file-unknown'], 'file-db': ['storage'], 'file-key': ['file-locked'], 'select-all': ['multiselect'], workbench: ['layout-top'],
    },
  },
  {
    id: 'hugeicons', homepage: 'https://hugeicons.com', name: 'Hugeicons', pkg: '@hugeicons/core-free-icons', license: 'MIT',
    styles: ['regular'], missing: [], js: true,
    map: {
      terminal: ['ComputerTerminal01Icon'], folder: ['Folder01Icon'], file: ['File01Icon'], globe:
        ['Globe02Icon'], sparkle: ['SparklesIcon'], activity: ['Activity01Icon'], plus:
        ['PlusSignIcon'], x: ['Cancel01Icon'], play: ['PlayIcon'], stop: ['StopIcon'], cut:
        ['ScissorIcon'], 'select-all': ['SquareIcon', 'SelectIcon'], nut: ['Settings02Icon'],
      search: ['Search01Icon'], bolt: ['FlashIcon'], chevron: ['ArrowDown01Icon'], 'chevron-up':
        ['ArrowUp01Icon'], 'chevron-right': ['ArrowRight01Icon'], tunnel: ['Plug01Icon'],
      pencil: ['PencilEdit01Icon'], clock: ['Clock01Icon'], 'arrow-up': ['ArrowUp02Icon'],
      'arrow-left': ['ArrowLeft02Icon'], 'arrow-right': ['ArrowRight02Icon'], external:
        ['LinkSquare02Icon'], upload: ['Upload01Icon'], download: ['Download01Icon'], refresh:
        ['RefreshIcon'], eye: ['ViewIcon'], 'eye-off': ['ViewOffIcon'], server: ['ServerStack01Icon'],
      layout: ['DashboardSquare01Icon'], check: ['Tick02Icon'], 'panel-left': ['SidebarLeftIcon'],
      'panel-right': ['SidebarRightIcon'], wrap: ['TextWrapIcon'], image: ['Image01Icon'], fit:
        ['Maximize01Icon'], 'split-right': ['LayoutTwoColumnIcon'], 'split-down':
        ['LayoutTwoRowIcon'], copy: ['Copy01Icon'], paste: ['Clipboard01Icon', 'ClipboardIcon'],
      lock: ['LockIcon'], unlock: ['SquareUnlock01Icon', 'Unlock01Icon'], home: ['Home01Icon'],
      chart: ['ChartColumnIcon', 'BarChartIcon'], book: ['Book02Icon'], cloud: ['CloudIcon'],
      database: ['Database01Icon'], box: ['PackageIcon'], bug: ['Bug01Icon'], mail:
        ['Mail01Icon'], chat: ['Message01Icon'], star: ['StarIcon'], link: ['Link01Icon'], shield:
        ['Shield01Icon'], cpu: ['CpuIcon'], monitor: ['ComputerIcon'], gauge: ['DashboardSpeed01Icon'],
      code: ['SourceCodeIcon'], bell: ['Notification01Icon'], list: ['LeftToRightListBulletIcon'],
      calendar: ['Calendar01Icon'], pin: ['PinIcon'], users: ['UserGroupIcon'], branch:
        ['GitBranchIcon'], grip: ['DragDropVerticalIcon'], help: ['HelpCircleIcon'], key:
        ['Key01Icon'], palette: ['PaintBoardIcon'], keyboard: ['KeyboardIcon'], sliders:
        ['SlidersHorizontalIcon'], info: ['InformationCircleIcon'], mini: ['Minimize01Icon'],
      workbench: ['BrowserIcon'], 'file-code': ['FileScriptIcon', 'CodeSquareIcon'],
      'file-script': ['CommandLineIcon'], 'file-text': ['Note01Icon', 'File02Icon'], 'file-data':
        ['CodeFolderIcon', 'Json01Icon'], 'file-config': ['FileEditIcon'], 'file-image':
        ['Image02Icon'], 'file-video': ['Video01Icon'], 'file-audio': ['MusicNote01Icon'],
      'file-archive': ['FileZipIcon'], 'file-table': ['Csv01Icon', 'Table01Icon'], 'file-key':
        ['FileLockedIcon'], 'file-db': ['Database02Icon'], 'file-log': ['FileSearchIcon',
        'Files01Icon'], 'file-binary': ['BinaryCodeIcon'], 'file-font': ['TextFontIcon'],
    },
  },
  {
    id: 'mynaui', homepage: 'https://mynaui.com', name: 'Myna UI Icons', pkg: '@mynaui/icons', license: 'MIT',
    styles: ['regular', 'fill'], missing: ['file-binary', 'file-data', 'file-font', 'gauge'],
    ...files('@mynaui/icons', { regular: ['icons', '', ''], fill: ['icons-solid', '', ''] }),
    map: {
      'file-binary': [], 'file-data': [], 'file-font': [], gauge: [], terminal: ['terminal'],
      file: ['file'], sparkle: ['sparkles'], activity: ['activity'], x: ['x'], stop:
        ['stop'], cut: ['scissors'], 'select-all': ['square-dashed'], nut: ['cog'], bolt:
        ['lightning'],  external: ['external-link'], refresh: ['refresh'],
      'eye-off': ['eye-slash'], server: ['server'], layout: ['layout'], 'panel-left':
        ['panel-left'], 'panel-right': ['panel-right'],  fit:
        ['maximize'], 'split-right': ['columns', 'panel-left-close'], 'split-down': ['rows',
        'panel-bottom'], paste: ['clipboard'], unlock: ['unlock', 'lock-open'], chart:
        ['chart-bar'], book: ['book'], box: ['package'], mail: ['envelope'], chat: ['message'],
      cpu: ['cpu'], monitor: ['desktop'], list: ['list'], pin: ['pin'], users: ['users'],
      branch: ['git-branch'], grip: ['grid', 'dots-vertical'], help: ['question-circle'],
      sliders: ['sliders'], mini: ['minimize'], workbench: ['window', 'app-window'],
      'file-code': ['code-square', 'code'], 'file-script': ['terminal'], 'file-text':
        ['file-text'], 'file-config': ['cog-four', 'cog'], 'file-image': ['image'], 'file-video':
        ['video'], 'file-audio': ['music'], 'file-archive': ['archive'], 'file-table':
        ['table'], 'file-key': ['key'], 'file-db': ['database'], 'file-log': ['file-text',
        'list'], home: ['home'], info: ['info-circle'],
      clock: ['clock-circle'], tunnel: ['arrow-left-right'], wrap: ['corner-down-left'],
    },
  },
];

export { COMMON };
