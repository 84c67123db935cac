// Markdown to safe DOM: markdown-it with raw HTML off, code highlighted once per distinct block,
// and DOMPurify as the last word on what reaches the page.
import MarkdownIt from 'markdown-it';
import DOMPurify from 'dompurify';
import hljs from 'highlight.js/lib/common';
import { text } from './texts.js';
import { pageImageUrl, isOpenableLink } from './urls.js';

const md = new MarkdownIt({ html: false, linkify: true, breaks: false, typographer: false });

// Streaming re-renders the same code blocks many times; highlighting is the costly part.
const highlighted = new Map();
const HIGHLIGHT_CACHE_SIZE = 400;

function highlight(code, lang) {
  const key = lang + '\u0000' + code;
  const cached = highlighted.get(key);
  if (cached !== undefined) return cached;
  let html;
  try {
    html = lang && hljs.getLanguage(lang)
      ? hljs.highlight(code, { language: lang, ignoreIllegals: true }).value
      : md.utils.escapeHtml(code);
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

DOMPurify.addHook('afterSanitizeAttributes', (node) => {
  if (node.tagName === 'A') {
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

export function renderMarkdown(source) {
  return DOMPurify.sanitize(md.render(source || ''), PURIFY_CONFIG);
}
