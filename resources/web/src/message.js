// One message of the transcript: built once, then patched in place as its record changes.
import { BlockList } from './blocks.js';
import { el } from './dom.js';
import { icon } from './icons.js';
import { renderBlocks } from './markdown.js';
import { text } from './texts.js';
import { pageImageUrl } from './urls.js';

// Field by field: a transcript update carries every message, and most are unchanged.
function sameRecord(a, b) {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  for (const key of keys) {
    const x = a[key];
    const y = b[key];
    if (x === y) continue;
    if (!x || !y || typeof x !== 'object' || typeof y !== 'object' || JSON.stringify(x) !== JSON.stringify(y)) {
      return false;
    }
  }
  return true;
}

// An answer that failed carries its error text: after the last lone carriage return when the answer had
// text before the failure (a CR before a line feed is only a line ending), else as its whole content.
export function answerParts(record) {
  const content = typeof record.content === 'string' ? record.content : '';
  if (!record.isError) return { markdown: content, error: '' };
  for (let i = content.lastIndexOf('\r'); i >= 0; i = i > 0 ? content.lastIndexOf('\r', i - 1) : -1) {
    if (content[i + 1] !== '\n') return { markdown: content.slice(0, i), error: content.slice(i + 1).trim() };
  }
  return { markdown: '', error: content.trim() };
}

// The captions of the actions an error offers (quick ask), never their codes.
function errorCaptions(record) {
  if (!record.errorAction || typeof record.errorAction !== 'object') return [];
  return Object.values(record.errorAction).filter((caption) => typeof caption === 'string' && caption);
}

function avatarNode(record) {
  const box = el('div', 'avatar');
  const initial = (record.people || '?').trim().charAt(0).toUpperCase() || '?';
  box.appendChild(el('span', 'avatar-initial', initial));
  const src = pageImageUrl(record.avatar);
  if (src) {
    const img = el('img');
    img.alt = '';
    img.addEventListener('load', () => box.classList.add('has-image'));
    img.src = src;
    box.appendChild(img);
  }
  return box;
}

function quotedImage(record) {
  const src = pageImageUrl(record.imageUrl);
  if (!src) return null;
  const img = el('img', 'quoted-image');
  img.alt = '';
  img.src = src;
  img.dataset.src = record.imageUrl;
  return img;
}

export class MessageView {
  // `quickAsk`: the quick-ask answer, whose host handles no message actions. `appears`: the message has
  // just come in, and eases in.
  constructor(record, latest, { quickAsk = false, appears = false } = {}) {
    this.quickAsk = quickAsk;
    this.appearing = appears;
    this.record = null;
    this.node = el('article', 'msg');
    this.node.dataset.id = record.id;
    if (appears) {
      const ended = (event) => {
        if (event.target !== this.node) return;
        this.node.removeEventListener('animationend', ended);
        this.appearing = false;
        this.node.classList.remove('appearing');
      };
      this.node.addEventListener('animationend', ended);
    }
    this.update(record, latest);
  }

  // Returns true when something changed on screen.
  update(record, latest) {
    const isLatest = !!latest;
    if (this.record && sameRecord(this.record, record) && this.isLatest === isLatest) return false;
    const previous = this.record;
    this.record = record;
    this.isLatest = isLatest;
    const user = record.role === 'user';
    const classes = ['msg', user ? 'msg-user' : 'msg-assistant'];
    if (record.isProcessing) classes.push('is-processing');
    if (record.isLoading) classes.push('is-loading');
    if (record.isError) classes.push('is-error');
    if (record.isGuide) classes.push('is-guide');
    if (this.appearing) classes.push('appearing');
    // Set only when it changes: any change of the message's classes restyles all of its content, which
    // for a long answer costs more than the rest of an update.
    const className = classes.join(' ');
    if (this.node.className !== className) this.node.className = className;
    if (user) this.renderQuestion(record, previous);
    else this.renderAnswer(record, previous);
    return true;
  }

  renderQuestion(record, previous) {
    if (previous && previous.content === record.content && previous.quoteText === record.quoteText
        && previous.imageUrl === record.imageUrl && previous.promptName === record.promptName
        && previous.promptImage === record.promptImage && previous.createAt === record.createAt) {
      return;
    }
    const bubble = el('div', 'bubble');
    if (record.promptName) {
      const chip = el('div', 'prompt-chip');
      const icon = pageImageUrl(record.promptImage);
      if (icon) {
        const img = el('img');
        img.alt = '';
        img.src = icon;
        chip.appendChild(img);
      }
      chip.appendChild(el('span', null, record.promptName));
      bubble.appendChild(chip);
    }
    if (record.quoteText) bubble.appendChild(el('blockquote', 'quote', record.quoteText));
    const image = quotedImage(record);
    if (image) bubble.appendChild(image);
    if (record.content) bubble.appendChild(el('div', 'question-text', record.content));
    const row = el('div', 'row');
    row.appendChild(bubble);
    this.node.replaceChildren(row, this.footer(record));
  }

  renderAnswer(record, previous) {
    if (!this.body) {
      this.node.replaceChildren();
      this.head = el('div', 'msg-head');
      this.body = el('div', 'msg-body');
      this.keywords = el('div', 'search-keywords');
      this.content = el('div', 'content markdown');
      this.blocks = new BlockList(this.content);
      this.error = el('div', 'error-line');
      this.extra = el('div', 'extra');
      this.actions = el('div', 'actions');
      this.body.append(this.keywords, this.content, this.error, this.extra, this.actions);
      this.node.append(this.head, this.body);
    }
    const busy = !!(record.isProcessing || record.isLoading);
    const headKey = JSON.stringify([record.avatar, record.people, record.model, !!record.isAnswer4Image, busy]);
    if (headKey !== this.headKey) {
      this.headKey = headKey;
      const head = [avatarNode(record)];
      if (record.people) head.push(el('span', 'name', record.people));
      if (record.isAnswer4Image) {
        const mark = el('span', 'about-image-mark');
        mark.appendChild(icon('image'));
        head.push(mark);
      }
      if (record.model) {
        const model = el('span', 'model', record.model);
        model.title = text(busy ? 'using' : 'used') + ' ' + record.model;
        head.push(model);
      }
      this.head.replaceChildren(...head);
    }

    this.keywords.replaceChildren();
    if (record.searchKeywords) {
      this.keywords.append(el('span', 'label', text(busy ? 'searchingFor' : 'searchedFor')),
        el('span', 'keywords', record.searchKeywords));
    }

    const parts = answerParts(record);
    if (!previous || previous.content !== record.content || !!previous.isError !== !!record.isError) {
      this.rendered = renderBlocks(parts.markdown, this.rendered);
      this.blocks.show(this.rendered.blocks);
    }
    this.error.replaceChildren();
    if (parts.error) this.error.appendChild(el('div', 'error-message', parts.error));
    for (const caption of errorCaptions(record)) this.error.appendChild(el('div', 'error-action', caption));

    // A greeting's details stay open or closed as the reader left them.
    const opened = this.extra.querySelector('details.policy');
    this.extra.replaceChildren();
    if (record.isLoading) {
      const dots = el('div', 'typing');
      dots.append(el('span'), el('span'), el('span'));
      this.extra.appendChild(dots);
    }
    if (record.isGuide && record.policy) {
      const details = el('details', 'policy');
      details.append(el('summary', null, record.policy), el('p', null, record.policyDes || ''));
      if (opened) details.open = opened.open;
      this.extra.appendChild(details);
    }
    this.renderActions(record, parts.markdown);
  }

  // Compact icon buttons, so even a group chat's latest answer keeps its actions on one line.
  renderActions(record, markdown) {
    this.actions.replaceChildren();
    if (record.isLoading || record.isProcessing) return;
    if (record.isGuide) return;
    const bar = [];
    if (markdown.trim()) {
      bar.push(this.button('copy', text('copy'), { kind: 'copy' }));
      if (!this.quickAsk) bar.push(this.button('quote', text('quote'), { actionType: 'quoteAction', data: record.id }));
    }
    if (this.isLatest && !this.quickAsk) {
      bar.push(this.button('again', text('reAnswer'), { actionType: 'compareAction', data: 'none', id: record.id }));
      bar.push(this.button('web', text('compareWeb'),
        { actionType: 'searchOnLine', data: 'web', isSearch: 'search', id: record.id }));
      if (document.documentElement.dataset.group === '1') {
        bar.push(this.button('gpt4', text('gpt4-compare'), { actionType: 'compareAction', data: 'gpt-4', id: record.id }));
        bar.push(this.button('claude', text('claude2-compare'),
          { actionType: 'compareAction', data: 'claude2', id: record.id }));
      }
    }
    this.actions.append(...bar);
    if (record.createAt) this.actions.appendChild(el('time', 'time', record.createAt));
  }

  button(kind, label, action) {
    const b = el('button', 'action action-' + kind);
    b.type = 'button';
    b.setAttribute('aria-label', label);
    b.appendChild(icon(kind));
    b.dataset.action = JSON.stringify(action);
    return b;
  }

  footer(record) {
    const foot = el('div', 'msg-foot');
    if (record.content || record.imageUrl) {
      foot.appendChild(this.button('quote', text('quote'), { actionType: 'quoteAction', data: record.id }));
    }
    if (record.createAt) foot.appendChild(el('time', 'time', record.createAt));
    return foot;
  }
}
