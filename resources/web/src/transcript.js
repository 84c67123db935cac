// The transcript: every message in order, the group tip, and the latest answers' actions.
import { el } from './dom.js';
import { MessageView } from './message.js';
import { postToNative } from './native.js';

const NEAR_BOTTOM_PX = 80;

export class Transcript {
  constructor(root) {
    this.root = root;
    this.views = new Map();
    this.latestIds = new Set();
    this.sessionId = null;
    this.tip = null;
  }

  nearBottom() {
    const scroller = document.scrollingElement;
    return scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight < NEAR_BOTTOM_PX;
  }

  scrollToBottom() {
    const scroller = document.scrollingElement;
    scroller.scrollTop = scroller.scrollHeight;
  }

  init(payload) {
    const messages = Array.isArray(payload.messages) ? payload.messages : [];
    this.sessionId = typeof payload.sessionId === 'string' ? payload.sessionId : null;
    this.latestIds = new Set((payload.latestIds || []).filter((id) => typeof id === 'string'));
    this.views.clear();
    const nodes = [];
    this.tip = typeof payload.groupTip === 'string' && payload.groupTip ? this.groupTip(payload.groupTip) : null;
    if (this.tip) nodes.push(this.tip);
    for (const record of messages) {
      if (!record || typeof record.id !== 'string') continue;
      const view = new MessageView(record, this.latestIds.has(record.id));
      this.views.set(record.id, view);
      nodes.push(view.node);
    }
    this.root.replaceChildren(...nodes);
    this.scrollToBottom();
  }

  update(payload) {
    const stick = this.nearBottom();
    const msgs = Array.isArray(payload.msgs) ? payload.msgs : [];
    const previousLatest = this.latestIds;
    if (Array.isArray(payload.ids)) this.latestIds = new Set(payload.ids.filter((id) => typeof id === 'string'));
    for (const record of msgs) {
      if (!record || typeof record.id !== 'string') continue;
      if (this.sessionId && record.sessionId && record.sessionId !== this.sessionId) continue;
      const view = this.views.get(record.id);
      if (view) {
        view.update(record, this.latestIds.has(record.id));
      } else {
        const created = new MessageView(record, this.latestIds.has(record.id));
        this.views.set(record.id, created);
        this.root.appendChild(created.node);
      }
    }
    // Answers that stopped being the latest lose their "answer again" row; new latest ones gain it.
    for (const id of new Set([...previousLatest, ...this.latestIds])) {
      const view = this.views.get(id);
      if (view) view.update(view.record, this.latestIds.has(id));
    }
    if (stick) this.scrollToBottom();
  }

  clear() {
    this.views.clear();
    this.latestIds = new Set();
    this.sessionId = null;
    this.root.replaceChildren();
  }

  groupTip(message) {
    const tip = el('aside', 'group-tip');
    tip.appendChild(el('p', null, message));
    const close = el('button', 'close-tip', '\u00d7');
    close.type = 'button';
    close.setAttribute('aria-label', 'Close');
    close.addEventListener('click', () => {
      tip.remove();
      postToNative({ actionType: 'closeGroupChatTip' });
    });
    tip.appendChild(close);
    return tip;
  }
}

// The quick-ask answer: one message, no transcript around it.
export class SingleAnswer {
  constructor(root) {
    this.root = root;
    this.view = null;
  }

  show(record) {
    if (!record || typeof record !== 'object') return;
    const shown = Object.assign({}, record, { id: record.id || 'answer', role: 'assistant' });
    if (!this.view) {
      this.view = new MessageView(shown, false, true);
      this.root.replaceChildren(this.view.node);
    } else {
      this.view.update(shown, false);
    }
  }
}
