// Small DOM helpers: elements are built from text, never from strings of markup.

export function el(tag, className, textContent) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (textContent !== undefined && textContent !== null) node.textContent = String(textContent);
  return node;
}

// A long answer's blocks go in groups of this many: a group out of view is neither laid out nor painted
// (see style.css), so a streamed piece costs the last group's layout, not the whole answer's.
const GROUP_BLOCKS = 16;

// A group starts only at a block without a top margin (style.css): inside a group the blocks' margins
// collapse as in one flow, and at a group's edge a heading's top margin would add to the bottom margin of
// the block before it.
function startsFlush(html) {
  return /^<(p|ul|ol|blockquote|div)[\s>]/.test(html);
}

// Shows `blocks` (see renderBlocks) in `container`, in groups, rebuilding only from the first block whose
// markup changed, so a growing answer keeps its earlier blocks (and the reader's selection in them).
// Where a group starts follows from the blocks alone, so a streamed answer ends as the whole one shows.
export function patchBlocks(container, shown, blocks) {
  let same = 0;
  while (same < shown.length && same < blocks.length && shown[same].html === blocks[same].html) same++;
  for (let i = shown.length - 1; i >= same; i--) {
    shown[i].nodes.forEach((node) => node.remove());
    if (!shown[i].group.firstChild) shown[i].group.remove();
  }
  const kept = shown.slice(0, same);
  for (let i = same; i < blocks.length; i++) {
    const before = kept[kept.length - 1];
    let group = before ? before.group : null;
    let place = before ? before.place + 1 : 0;
    if (!group || (place >= GROUP_BLOCKS && startsFlush(blocks[i].html))) {
      group = el('div', 'blocks');
      container.appendChild(group);
      place = 0;
    }
    const fragment = blocks[i].nodes();
    const nodes = Array.from(fragment.childNodes);
    group.appendChild(fragment);
    kept.push({ html: blocks[i].html, nodes, group, place });
  }
  return kept;
}
