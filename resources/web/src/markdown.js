// Markdown to safe DOM: markdown-it with raw HTML off, code highlighted once per distinct block,
// and DOMPurify as the last word on what reaches the page.
import MarkdownIt from 'markdown-it';
import DOMPurify from 'dompurify';
import { highlightAs } from './languages.js';
import { runInTasks } from './tasks.js';
import { text } from './texts.js';
import { pageImageUrl, isOpenableLink } from './urls.js';

const md = new MarkdownIt({ html: false, linkify: true, breaks: false, typographer: false });

// Streaming re-renders the same code blocks many times; highlighting is the costly part. Code longer than
// this is shown plain: highlighting it would cost seconds on every update, and a span per word in the page.
const highlighted = new Map();
const HIGHLIGHT_CACHE_SIZE = 400;
const HIGHLIGHT_MAX_CHARS = 50000;

function highlight(code, lang) {
  if (code.length > HIGHLIGHT_MAX_CHARS) return md.utils.escapeHtml(code);
  const key = lang + '\u0000' + code;
  const cached = highlighted.get(key);
  if (cached !== undefined) return cached;
  let html;
  try {
    html = (lang ? highlightAs(code, lang) : null) ?? md.utils.escapeHtml(code);
  } catch (e) {
    html = md.utils.escapeHtml(code);
  }
  if (highlighted.size >= HIGHLIGHT_CACHE_SIZE) highlighted.delete(highlighted.keys().next().value);
  highlighted.set(key, html);
  return html;
}

md.renderer.rules.fence = (tokens, idx) => {
  const token = tokens[idx];
  const info = token.info ? md.utils.unescapeAll(token.info).trim() : '';
  const lang = (info.split(/\s+/)[0] || '').toLowerCase();
  const label = md.utils.escapeHtml(lang || 'text');
  return '<div class="code-block"><div class="code-head"><span class="code-lang">' + label
    + '</span><button type="button" class="copy-code">' + md.utils.escapeHtml(text('copy'))
    + '</button></div><pre><code class="hljs">' + highlight(token.content, lang) + '</code></pre></div>\n';
};
md.renderer.rules.table_open = () => '<div class="table-wrap"><table>\n';
md.renderer.rules.table_close = () => '</table></div>\n';

const PURIFY_CONFIG = {
  RETURN_DOM_FRAGMENT: true,
  ALLOWED_URI_REGEXP: /^(?:(?:https?|mailto|orbel):|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i,
  FORBID_TAGS: ['style', 'form', 'input', 'textarea', 'select', 'iframe', 'object', 'embed', 'svg', 'math',
    'video', 'audio', 'source', 'link', 'meta', 'base'],
  FORBID_ATTR: ['style', 'srcset', 'action', 'formaction'],
  ALLOW_DATA_ATTR: false,
};

// Set once: a configuration passed with each call is parsed again on every call.
DOMPurify.setConfig(PURIFY_CONFIG);

// Direction controls can make a link's text show an address other than the one it holds; they are
// shown as the escapes an address carries instead.
const DIRECTION_CONTROLS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

function revealDirectionControls(node) {
  const walker = node.ownerDocument.createTreeWalker(node, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    const shown = text.data.replace(DIRECTION_CONTROLS, (c) => encodeURIComponent(c));
    if (shown !== text.data) text.data = shown;
  }
}

DOMPurify.addHook('afterSanitizeAttributes', (node) => {
  if (node.tagName === 'A') {
    revealDirectionControls(node);
    const href = node.getAttribute('href');
    if (!isOpenableLink(href)) node.removeAttribute('href');
    node.removeAttribute('target');
    node.setAttribute('rel', 'noopener noreferrer');
  } else if (node.tagName === 'IMG') {
    const original = node.getAttribute('src') || '';
    const src = pageImageUrl(original);
    if (src) {
      node.setAttribute('src', src);
      node.setAttribute('data-src', original);
      node.setAttribute('loading', 'lazy');
    } else {
      node.removeAttribute('src');
    }
  }
});

// Sanitised blocks by their markup: while an answer streams, only its last blocks are new. A block longer
// than this is sanitised on each use: a growing one would leave a copy of itself in the cache per update.
const sanitized = new Map();
const SANITIZED_CACHE_SIZE = 2000;
const SANITIZED_MAX_CHARS = 64 * 1024;

function sanitizedBlock(html) {
  let fragment = sanitized.get(html);
  if (!fragment) {
    fragment = DOMPurify.sanitize(html);
    if (html.length > SANITIZED_MAX_CHARS) return fragment;
    if (sanitized.size >= SANITIZED_CACHE_SIZE) sanitized.delete(sanitized.keys().next().value);
    sanitized.set(html, fragment);
  }
  return fragment;
}

// A reference definition can change how any block before it renders: texts with one are parsed whole.
const REFERENCE_DEFINITION = /^ {0,3}\[[^\]\n]+\]:/m;
// While an answer streams its text only grows. A top-level block followed by two others cannot change
// any more (reference definitions aside), so only the last two blocks of the previous render are parsed
// again with the new text: an update costs the same at 100 KB as at 1 KB.
const REPARSED_BLOCKS = 2;

// The character offset where each token's first line starts in `source`.
function lineStarts(source, tokens) {
  const starts = [];
  let line = 0;
  let at = 0;
  for (const token of tokens) {
    const target = token.map ? token.map[0] : line;
    while (line < target && at >= 0) {
      at = source.indexOf('\n', at);
      if (at >= 0) at++;
      line++;
    }
    starts.push(at < 0 ? source.length : at);
  }
  return starts;
}

// A list of more items than this goes in parts of this many, each a block of its own (a list's part
// continues the one before it: style.css), so a long list is shown lazily like any long answer.
const LIST_PART_ITEMS = 32;

// The tokens of a top-level block, a long list's as parts of at most LIST_PART_ITEMS items each opened and
// closed as the list is, with the source lines of each.
function blockParts(tokens) {
  const open = tokens[0];
  const whole = [{ tokens, lines: open.map ? open.map[1] - open.map[0] : 1 }];
  if (open.type !== 'bullet_list_open' && open.type !== 'ordered_list_open') return whole;
  const items = [];
  for (let i = 1; i < tokens.length - 1; i++) {
    if (tokens[i].type === 'list_item_open' && tokens[i].level === 1) items.push([i]);
    else if (tokens[i].type === 'list_item_close' && tokens[i].level === 1) items[items.length - 1].push(i);
  }
  if (items.length <= LIST_PART_ITEMS) return whole;
  const first = Number(open.attrGet('start') ?? 1);
  // A loose list's items stand apart by their paragraphs' margins, which a part's first item has too.
  const loose = tokens.some((token) => token.type === 'paragraph_open' && token.level === 2 && !token.hidden);
  const parts = [];
  for (let at = 0; at < items.length; at += LIST_PART_ITEMS) {
    const end = Math.min(items.length, at + LIST_PART_ITEMS);
    const partOpen = Object.assign(Object.create(Object.getPrototypeOf(open)), open);
    partOpen.attrs = open.attrs ? open.attrs.map((attr) => attr.slice()) : null;
    if (open.type === 'ordered_list_open' && first + at !== 1) partOpen.attrSet('start', String(first + at));
    partOpen.attrJoin('class',
      'list-part' + (at > 0 && !loose ? ' list-cont' : '') + (end < items.length ? ' list-more' : ''));
    const partTokens = [partOpen, ...tokens.slice(items[at][0], items[end - 1][1] + 1), tokens[tokens.length - 1]];
    let lines = 0;
    for (let k = at; k < end; k++) {
      const map = tokens[items[k][0]].map;
      lines += map ? map[1] - map[0] : 1;
    }
    parts.push({ tokens: partTokens, lines });
  }
  return parts;
}

// The Markdown text as a list of top-level blocks, each with its markup, the offset where it starts (a long
// list's parts all start where the list does), its size in source lines and characters, and a way to make
// its safe nodes. `previous` is the result for the same message's earlier text, if any.
// Links and references are resolved over the whole text, so a block's markup changes when anything it
// depends on does.
export function renderBlocks(source, previous) {
  source = source || '';
  let kept = [];
  let offset = 0;
  let references = false;
  if (previous && !previous.references && source.startsWith(previous.source)) {
    let keep = Math.max(0, previous.blocks.length - REPARSED_BLOCKS);
    while (keep > 0 && keep < previous.blocks.length && previous.blocks[keep - 1].start === previous.blocks[keep].start) keep--;
    offset = keep > 0 ? previous.blocks[keep].start : 0;
    kept = previous.blocks.slice(0, keep);
  }
  let tail = source.slice(offset);
  if (REFERENCE_DEFINITION.test(tail)) {
    references = true;
    kept = [];
    offset = 0;
    tail = source;
  }
  const env = {};
  const tokens = md.parse(tail, env);
  const starts = lineStarts(tail, tokens);
  const blocks = kept.slice();
  let first = 0;
  let depth = 0;
  for (let i = 0; i < tokens.length; i++) {
    depth += tokens[i].nesting;
    if (depth === 0) {
      const start = offset + starts[first];
      const chars = (i + 1 < tokens.length ? offset + starts[i + 1] : source.length) - start;
      const parts = blockParts(tokens.slice(first, i + 1));
      for (const part of parts) {
        const html = md.renderer.render(part.tokens, md.options, env);
        const size = { lines: part.lines, chars: Math.ceil(chars / parts.length) };
        blocks.push({ html, start, size, nodes: () => sanitizedBlock(html).cloneNode(true) });
      }
      first = i + 1;
    }
  }
  return { source, blocks, references };
}

// The first render pays for the parser's, the highlighter's and the sanitiser's code running cold. The page
// renders a small text of every kind of block once it has asked for its messages, while the program gets
// them ready, so the first messages come in warm.
const WARM_UP_TEXTS = [
  'Some **bold** and *slanted* text, `code` and a [link](https://example.com), https://example.com.',
  '- one\n- two\n\n1. first',
  '> quoted\n\n# Heading',
  '```plaintext\nplain code\n```',
  '| a | b |\n|---|---|\n| 1 | 2 |',
];

// One text per task, so messages that come meanwhile are drawn at once rather than after the whole warm-up;
// they end it, as they warm what is left themselves. Returns the function that ends it.
export function warmUp() {
  return runInTasks(WARM_UP_TEXTS.map((source) => () => {
    for (const block of renderBlocks(source).blocks) block.nodes();
  }));
}
