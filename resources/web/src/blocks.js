// An answer's Markdown blocks (see renderBlocks) in the page, in groups: a group out of view is neither laid
// out nor painted (style.css), so a streamed piece costs the last group's layout, not the whole answer's.
// A long answer's groups far from the view are not in the page at all: each keeps its blocks' markup and
// stands as an empty box of its height, measured when it was last shown (or estimated from its text), and is
// made again when it comes near. What the page holds of a long answer then follows the view, not the
// answer's length: a laid-out block keeps its layout even while skipped.
import { el } from './dom.js';

const GROUP_BLOCKS = 16;
// Answers of more groups than this are shown lazily; shorter ones are always whole.
const LAZY_GROUPS = 8;
// Groups within this distance of the view are in the page.
const NEAR_PX = 2000;

// A group starts only at a block without a top margin (style.css): inside a group the blocks' margins
// collapse as in one flow, and at a group's edge a heading's top margin would add to the bottom margin of
// the block before it.
function startsFlush(html) {
  return /^<(p|ul|ol|blockquote|div)[\s>]/.test(html);
}

// Every block list that shows lazily, to stop watching those whose message left the page.
const lazyLists = new Set();

function sweep() {
  for (const list of lazyLists) {
    if (!list.container.isConnected) list.stopWatching();
  }
}

const watcher = new IntersectionObserver((entries) => {
  sweep();
  for (const entry of entries) {
    const group = entry.target.blockGroup;
    if (group && group.list.watching) group.list.seen(group, entry.isIntersecting);
  }
}, { rootMargin: NEAR_PX + 'px 0px' });

// The reader's selection or focus in a group keeps it in the page.
function isInUse(node) {
  if (node.contains(document.activeElement)) return true;
  const selection = document.getSelection();
  return !!selection && !selection.isCollapsed && selection.containsNode(node, true);
}

export class BlockList {
  constructor(container) {
    this.container = container;
    this.shown = []; // per block: html, make (its nodes), nodes (while in the page), group
    this.groups = []; // per group: node, entries, parked, placed (in the page), list
    this.watching = false;
  }

  // Shows `blocks`, rebuilding only from the first block whose markup changed, so a growing answer keeps its
  // earlier blocks (and the reader's selection in them). Where a group starts follows from the blocks alone,
  // so a streamed answer ends as the whole one shows.
  show(blocks) {
    const shown = this.shown;
    let same = 0;
    while (same < shown.length && same < blocks.length && shown[same].html === blocks[same].html) same++;
    for (let i = shown.length - 1; i >= same; i--) {
      const entry = shown[i];
      const group = entry.group;
      if (group.parked) this.unpark(group);
      group.entries.pop();
      entry.nodes.forEach((node) => node.remove());
      if (!group.entries.length) {
        this.groups.pop();
        if (this.watching) watcher.unobserve(group.node);
        group.node.remove();
      }
    }
    shown.length = same;
    const lastBefore = this.groups[this.groups.length - 1];
    const made = [];
    for (let i = same; i < blocks.length; i++) {
      let group = this.groups[this.groups.length - 1];
      if (group && group.parked) this.unpark(group);
      if (!group || (group.entries.length >= GROUP_BLOCKS && startsFlush(blocks[i].html))) {
        group = { node: el('div', 'blocks'), entries: [], parked: false, placed: false, list: this };
        group.node.blockGroup = group;
        this.groups.push(group);
        made.push(group);
      }
      const entry = { html: blocks[i].html, make: blocks[i].nodes, nodes: [], group, size: blocks[i].size };
      group.entries.push(entry);
      shown.push(entry);
      if (group.placed) this.make(group, entry);
    }
    this.place(made);
    if (!this.watching && this.groups.length > LAZY_GROUPS) this.startWatching();
    else if (this.watching) {
      for (const group of made) watcher.observe(group.node);
      // The group that was last is laid out as a whole (style.css) and may now go out of the page: a fresh
      // look at it tells.
      const last = this.groups[this.groups.length - 1];
      if (lastBefore && lastBefore !== last && lastBefore.node.parentNode) {
        watcher.unobserve(lastBefore.node);
        watcher.observe(lastBefore.node);
      }
    }
  }

  // Puts new groups in the page. When many come at once (a long answer shown whole), all but the last few
  // stand as boxes of their estimated height until they come near the view.
  place(made) {
    if (!made.length) return;
    const lazy = this.watching || this.groups.length > LAZY_GROUPS;
    const fragment = document.createDocumentFragment();
    made.forEach((group, i) => {
      group.placed = true;
      if (lazy && i < made.length - 2) this.park(group, this.estimate(group));
      else group.entries.forEach((entry) => this.make(group, entry));
      fragment.appendChild(group.node);
    });
    this.container.appendChild(fragment);
  }

  make(group, entry) {
    const fragment = entry.make();
    entry.nodes = Array.from(fragment.childNodes);
    group.node.appendChild(fragment);
  }

  startWatching() {
    this.watching = true;
    lazyLists.add(this);
    for (const group of this.groups) watcher.observe(group.node);
  }

  stopWatching() {
    this.watching = false;
    lazyLists.delete(this);
    for (const group of this.groups) watcher.unobserve(group.node);
  }

  seen(group, near) {
    if (near) {
      if (group.parked) this.unpark(group);
    } else if (!group.parked && group !== this.groups[this.groups.length - 1] && !isInUse(group.node)) {
      const height = group.node.getBoundingClientRect().height;
      if (height > 0) this.park(group, height);
    }
  }

  park(group, height) {
    group.parked = true;
    group.node.style.height = height + 'px';
    group.node.replaceChildren();
    for (const entry of group.entries) entry.nodes = [];
  }

  unpark(group) {
    group.parked = false;
    for (const entry of group.entries) this.make(group, entry);
    group.node.style.height = '';
  }

  // A group's height from its blocks' text: their source lines or their characters wrapped at the answer's
  // width, whichever is more, and the space after each block.
  estimate(group) {
    // Measured once the answer is in the page; a new message is not yet.
    let metrics = this.metrics;
    if (!metrics) {
      const font = parseFloat(getComputedStyle(this.container).fontSize) || 14;
      const width = this.container.clientWidth;
      metrics = { line: font * 1.6, perLine: Math.max(20, Math.floor((width || 600) / (font * 0.5))), gap: font * 0.8 };
      if (width) this.metrics = metrics;
    }
    const { line, perLine, gap } = metrics;
    let height = 0;
    for (const { size } of group.entries) height += Math.max(size.lines, Math.ceil(size.chars / perLine)) * line + gap;
    return Math.round(height);
  }
}
