// Small DOM helpers: elements are built from text, never from strings of markup.

export function el(tag, className, textContent) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (textContent !== undefined && textContent !== null) node.textContent = String(textContent);
  return node;
}

// Brings `container`'s children in line with `fragment`, touching only the nodes that differ, so a
// growing answer keeps its earlier blocks (and the reader's selection in them) while new text arrives.
export function patchChildren(container, fragment) {
  const next = Array.from(fragment.childNodes);
  for (let i = 0; i < next.length; i++) {
    const current = container.childNodes[i];
    if (!current) container.appendChild(next[i]);
    else if (!current.isEqualNode(next[i])) container.replaceChild(next[i], current);
  }
  while (container.childNodes.length > next.length) container.removeChild(container.lastChild);
}
