// The transcript: the messages in order, the group tip, and the latest answers' actions. A conversation
// opens on its newest messages; older ones are asked for by page when the user scrolls near the top, and
// go in above without moving what is on screen.
import { el } from './dom.js';
import { ScrollFollow } from './follow.js';
import { MessageView } from './message.js';
import { postToNative } from './native.js';

const NEAR_TOP_PX = 200;
// A conversation opens on its newest messages alone; the rest of its first page goes in above them once the
// next frame has begun, so the first one is drawn: the screenful the reader sees neither waits for the
// messages above it nor shares the processor with their making.
const FIRST_SCREENFUL = 8;

export class Transcript {
  constructor(root) {
    this.root = root;
    this.views = new Map();
    this.latestIds = new Set();
    this.sessionId = null;
    this.tip = null;
    this.oldestId = null;
    this.hasOlder = false;
    this.loadingOlder = false;
    this.rest = null; // records of the first page still to go in above, by id
    this.restFrame = 0;
    this.restTimer = 0;
    window.addEventListener('scroll', () => this.loadOlderIfNeeded(), { passive: true });
    this.scroll = new ScrollFollow(() => this.views.size > 0, root);
  }

  // Asks for the page before the oldest message shown, once at a time, while the view is near the top
  // (or not filled).
  loadOlderIfNeeded() {
    if (!this.hasOlder || this.loadingOlder || !this.oldestId || this.rest) return;
    if (document.scrollingElement.scrollTop > NEAR_TOP_PX) return;
    this.loadingOlder = true;
    postToNative({ actionType: 'loadOlder', id: this.oldestId });
  }

  init(payload) {
    this.cancelRest();
    const messages = Array.isArray(payload.messages) ? payload.messages : [];
    this.sessionId = typeof payload.sessionId === 'string' ? payload.sessionId : null;
    this.latestIds = new Set((payload.latestIds || []).filter((id) => typeof id === 'string'));
    this.views.clear();
    const nodes = [];
    this.tip = typeof payload.groupTip === 'string' && payload.groupTip ? this.groupTip(payload.groupTip) : null;
    if (this.tip) nodes.push(this.tip);
    nodes.push(...this.makeViews(messages.slice(-FIRST_SCREENFUL)));
    this.root.replaceChildren(...nodes);
    this.oldestId = this.firstShownId();
    this.hasOlder = payload.hasOlder === true;
    this.loadingOlder = false;
    this.scroll.toEnd();
    const rest = messages.slice(0, Math.max(0, messages.length - FIRST_SCREENFUL));
    if (rest.length) this.insertRestLater(rest);
    else this.loadOlderIfNeeded();
  }

  insertRestLater(records) {
    this.rest = new Map();
    for (const record of records) {
      if (record && typeof record.id === 'string') this.rest.set(record.id, record);
    }
    this.restFrame = requestAnimationFrame(() => {
      this.restFrame = requestAnimationFrame(() => {
        this.restFrame = 0;
        this.restTimer = setTimeout(() => {
          this.restTimer = 0;
          this.insertRest();
        });
      });
    });
  }

  insertRest() {
    const records = this.rest ? Array.from(this.rest.values()) : [];
    this.rest = null;
    this.insertAbove(this.makeViews(records));
    this.loadOlderIfNeeded();
  }

  cancelRest() {
    if (this.restFrame) cancelAnimationFrame(this.restFrame);
    if (this.restTimer) clearTimeout(this.restTimer);
    this.restFrame = 0;
    this.restTimer = 0;
    this.rest = null;
  }

  // Nodes go in above the oldest message shown: a reader at the end stays there, any other keeps what is
  // on screen where it is.
  insertAbove(nodes) {
    const scroller = document.scrollingElement;
    const oldest = this.oldestId ? this.views.get(this.oldestId) : null;
    const page = document.createDocumentFragment();
    page.append(...nodes);
    if (oldest) {
      const place = oldest.node.offsetTop - scroller.scrollTop;
      this.root.insertBefore(page, oldest.node);
      if (this.scroll.atEnd) this.scroll.toEnd();
      else this.scroll.keep(oldest.node, place);
    } else {
      this.root.append(page);
    }
    this.oldestId = this.firstShownId();
  }

  makeViews(records) {
    const nodes = [];
    for (const record of records) {
      if (!record || typeof record.id !== 'string' || this.views.has(record.id)) continue;
      const view = new MessageView(record, this.latestIds.has(record.id));
      this.views.set(record.id, view);
      nodes.push(view.node);
    }
    return nodes;
  }

  firstShownId() {
    const first = this.root.querySelector('article.msg');
    return first ? first.dataset.id : null;
  }

  // An older page goes in above the oldest message; the messages on screen stay where they are.
  prepend(payload) {
    if (this.sessionId && payload.sessionId && payload.sessionId !== this.sessionId) return;
    const scroller = document.scrollingElement;
    this.insertAbove(this.makeViews(Array.isArray(payload.msgs) ? payload.msgs : []));
    this.hasOlder = payload.hasOlder === true;
    this.loadingOlder = false;
    if (scroller.scrollHeight <= scroller.clientHeight) this.loadOlderIfNeeded();
  }

  update(payload) {
    let asked = false;
    const msgs = Array.isArray(payload.msgs) ? payload.msgs : [];
    const previousLatest = this.latestIds;
    if (Array.isArray(payload.ids)) this.latestIds = new Set(payload.ids.filter((id) => typeof id === 'string'));
    for (const record of msgs) {
      if (!record || typeof record.id !== 'string') continue;
      if (this.sessionId && record.sessionId && record.sessionId !== this.sessionId) continue;
      if (this.rest && this.rest.has(record.id)) {
        this.rest.set(record.id, record); // goes in with the rest of the page, changed
        continue;
      }
      const view = this.views.get(record.id);
      if (view) {
        view.update(record, this.latestIds.has(record.id));
      } else {
        const created = new MessageView(record, this.latestIds.has(record.id), { appears: true });
        this.views.set(record.id, created);
        this.root.appendChild(created.node);
        if (record.role === 'user') asked = true;
      }
    }
    // Answers that stopped being the latest lose their "answer again" row; new latest ones gain it.
    for (const id of new Set([...previousLatest, ...this.latestIds])) {
      const view = this.views.get(id);
      if (view) view.update(view.record, this.latestIds.has(id));
    }
    // A question just sent is always brought into view, and its answer followed from there.
    if (asked) this.scroll.toEnd();
    else this.scroll.follow();
  }

  clear() {
    this.cancelRest();
    this.views.clear();
    this.latestIds = new Set();
    this.sessionId = null;
    this.oldestId = null;
    this.hasOlder = false;
    this.loadingOlder = false;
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
      this.view = new MessageView(shown, false, { quickAsk: true, appears: true });
      this.root.replaceChildren(this.view.node);
    } else {
      this.view.update(shown, false);
    }
  }
}
