// One message of the transcript: built once, then patched in place as its record changes.
import { el, patchBlocks } from './dom.js';
import { renderBlocks } from './markdown.js';
import { text } from './texts.js';
import { pageImageUrl } from './urls.js';

function sameRecord(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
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
  constructor(record, latest) {
    this.record = null;
    this.node = el('article', 'msg');
    this.node.dataset.id = record.id;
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
    this.node.className = 'msg ' + (user ? 'msg-user' : 'msg-assistant');
    this.node.classList.toggle('is-processing', !!record.isProcessing);
    this.node.classList.toggle('is-loading', !!record.isLoading);
    this.node.classList.toggle('is-error', !!record.isError);
    this.node.classList.toggle('is-guide', !!record.isGuide);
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
      this.extra = el('div', 'extra');
      this.actions = el('div', 'actions');
      this.body.append(this.keywords, this.content, this.extra, this.actions);
      this.node.append(this.head, this.body);
    }
    if (!previous || previous.avatar !== record.avatar || previous.people !== record.people
        || previous.model !== record.model) {
      const head = [avatarNode(record)];
      if (record.people) head.push(el('span', 'name', record.people));
      if (record.model) head.push(el('span', 'model', record.model));
      this.head.replaceChildren(...head);
    }

    this.keywords.replaceChildren();
    if (record.searchKeywords) {
      const busy = record.isProcessing || record.isLoading;
      this.keywords.append(el('span', 'label', text(busy ? 'searchingFor' : 'searchedFor')),
        el('span', 'keywords', record.searchKeywords));
    }

    if (!previous || previous.content !== record.content || !!previous.isError !== !!record.isError) {
      if (record.isError) {
        this.content.replaceChildren(el('div', 'error-text', record.content || ''));
        this.blocks = [];
      } else {
        if (previous && previous.isError) this.content.replaceChildren();
        this.blocks = patchBlocks(this.content, this.blocks || [], renderBlocks(record.content || ''));
      }
    }

    this.extra.replaceChildren();
    if (record.isLoading) {
      const dots = el('div', 'typing');
      dots.append(el('span'), el('span'), el('span'));
      this.extra.appendChild(dots);
    }
    if (record.isError && record.errorType) {
      this.extra.appendChild(el('div', 'error-type', 'Error ' + record.errorType));
    }
    if (record.errorAction && typeof record.errorAction === 'object') {
      for (const caption of Object.values(record.errorAction)) {
        if (typeof caption === 'string' && caption) this.extra.appendChild(el('div', 'error-action', caption));
      }
    }
    if (record.isAnswer4Image && !record.isError) this.node.classList.add('about-image');
    if (record.isGuide && record.policy) {
      const details = el('details', 'policy');
      details.append(el('summary', null, record.policy), el('p', null, record.policyDes || ''));
      this.extra.appendChild(details);
    }
    this.renderActions(record);
  }

  renderActions(record) {
    this.actions.replaceChildren();
    if (record.isLoading || record.isProcessing) return;
    if (record.isGuide) return;
    const bar = [];
    if (record.content && !record.isError) {
      bar.push(this.button('copy', text('copy'), { kind: 'copy' }));
      bar.push(this.button('quote', text('quote'), { actionType: 'quoteAction', data: record.id }));
    }
    if (this.isLatest) {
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
    const b = el('button', 'action action-' + kind, label);
    b.type = 'button';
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
