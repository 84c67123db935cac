// Interface texts; the program sends its translations with "updateTheme".
const texts = {
  compareWeb: 'Search the web for better answer',
  compareGpt: 'Compare answer from original ChatGPT',
  reAnswer: 'Answer again',
  searchingFor: 'Searching for:',
  searchedFor: 'Searched for:',
  copied: 'Copied',
  copy: 'Copy',
  quote: 'Quote',
  using: 'Using',
  used: 'Used',
  'gpt-4': 'Get smarter answer from GPT-4 Turbo',
  'gpt4-compare': 'Compare answer from GPT-4 Turbo',
  claude2: 'Get comprehensive answer from Claude-2',
  'claude2-compare': 'Compare answer from Claude-2',
  search: 'Get web answer from Google',
};

export function text(key) {
  return texts[key] || key;
}

export function setTexts(localizable) {
  if (!localizable || typeof localizable !== 'object') return;
  for (const [key, value] of Object.entries(localizable)) {
    if (typeof value === 'string') texts[key] = value;
  }
}
