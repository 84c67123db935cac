// Small DOM helpers: elements are built from text, never from strings of markup.

export function el(tag, className, textContent) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (textContent !== undefined && textContent !== null) node.textContent = String(textContent);
  return node;
}

// Shows `blocks` (see renderBlocks) in `container`, rebuilding only from the first block whose markup
// changed, so a growing answer keeps its earlier blocks (and the reader's selection in them).
export function patchBlocks(container, shown, blocks) {
  let same = 0;
  while (same < shown.length && same < blocks.length && shown[same].html === blocks[same].html) same++;
  for (let i = same; i < shown.length; i++) shown[i].nodes.forEach((node) => node.remove());
  const kept = shown.slice(0, same);
  for (let i = same; i < blocks.length; i++) {
    const fragment = blocks[i].nodes();
    const nodes = Array.from(fragment.childNodes);
    container.appendChild(fragment);
    kept.push({ html: blocks[i].html, nodes });
  }
  return kept;
}
