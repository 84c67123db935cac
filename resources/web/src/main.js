// Entry point of the chat page: defines window.chatBridge, wires the user's actions to the program,
// and asks the program for its state ("init") once it is ready.
import './style.css';
import { connectNative, postToNative } from './native.js';
import { setTexts, text } from './texts.js';
import { icon } from './icons.js';
import { answerParts } from './message.js';
import { Transcript, SingleAnswer } from './transcript.js';
import { isOpenableLink } from './urls.js';
import { warmUp } from './markdown.js';

const root = document.getElementById('transcript');
const transcript = new Transcript(root);
const single = new SingleAnswer(root);
let mode = 'chat';
// Ends the warm-up once the first messages come (see warmUp).
let endWarmUp = () => {};

function setMode(next) {
  if (mode === next) return;
  mode = next;
  document.body.classList.toggle('single', mode === 'single');
  transcript.clear();
  single.view = null;
}

const calls = {
  updateTheme(payload) {
    document.documentElement.dataset.theme = payload.theme === 'dark' ? 'dark' : 'light';
    if ('isGroupChat' in payload) document.documentElement.dataset.group = payload.isGroupChat === '1' ? '1' : '0';
    setTexts(payload.localizable);
  },
  updateFontSize(payload) {
    const size = Number(payload.size);
    if (Number.isFinite(size) && size >= 11) document.documentElement.style.setProperty('--font-size', size + 'px');
  },
  initMessage(payload) {
    endWarmUp();
    setMode('chat');
    transcript.init(payload);
  },
  updateMessages(payload) {
    if (mode === 'chat') transcript.update(payload);
  },
  prependMessages(payload) {
    if (mode === 'chat') transcript.prepend(payload);
  },
  // Every image reaches the page through the program, which signs its own requests: the page needs
  // no credentials, so it keeps none.
  initCookie() {},
  logout() {
    transcript.clear();
  },
  updateResultMessage(payload) {
    endWarmUp();
    setMode('single');
    single.show(payload);
  },
};

window.chatBridge = function chatBridge(name, payload) {
  const call = Object.prototype.hasOwnProperty.call(calls, name) ? calls[name] : null;
  if (!call) return false;
  call(payload && typeof payload === 'object' ? payload : {});
  return true;
};

function copyText(value) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    return navigator.clipboard.writeText(value).catch(() => fallbackCopy(value));
  }
  fallbackCopy(value);
  return Promise.resolve();
}

function fallbackCopy(value) {
  const area = document.createElement('textarea');
  area.value = value;
  area.setAttribute('readonly', '');
  area.className = 'copy-buffer';
  document.body.appendChild(area);
  area.select();
  document.execCommand('copy');
  area.remove();
}

// Text buttons show "Copied" in place of their label; icon buttons a check mark and the same name.
function flashCopied(button) {
  const label = button.getAttribute('aria-label');
  const shown = Array.from(button.childNodes);
  if (label === null) button.textContent = text('copied');
  else {
    button.setAttribute('aria-label', text('copied'));
    button.replaceChildren(icon('check'));
  }
  button.classList.add('done');
  setTimeout(() => {
    if (label !== null) button.setAttribute('aria-label', label);
    button.replaceChildren(...shown);
    button.classList.remove('done');
  }, 1500);
}

function messageOf(node) {
  const article = node.closest('article.msg');
  return article ? article.dataset.id : '';
}

document.addEventListener('click', (event) => {
  const target = event.target;
  if (!(target instanceof Element)) return;

  const codeCopy = target.closest('button.copy-code');
  if (codeCopy) {
    const code = codeCopy.closest('.code-block').querySelector('code');
    copyText(code ? code.textContent : '').then(() => flashCopied(codeCopy));
    return;
  }

  const actionButton = target.closest('button[data-action]');
  if (actionButton) {
    const action = JSON.parse(actionButton.dataset.action);
    if (action.kind === 'copy') {
      const view = transcript.views.get(messageOf(actionButton)) || single.view;
      copyText(view && view.record ? answerParts(view.record).markdown : '').then(() => flashCopied(actionButton));
    } else {
      postToNative(action);
    }
    return;
  }

  const link = target.closest('a');
  if (link) {
    event.preventDefault();
    const href = link.getAttribute('href');
    if (isOpenableLink(href)) postToNative({ actionType: 'clickLink', data: href });
    return;
  }

  const image = target.closest('img.quoted-image, .markdown img');
  if (image && image.dataset.src) {
    postToNative({ actionType: 'clickImg', imageUrl: image.dataset.src, id: messageOf(image) });
  }
});

// Nothing may replace the page: forms and drops are refused outright.
document.addEventListener('submit', (event) => event.preventDefault());
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => event.preventDefault());

// The quick-ask panel sizes itself to the answer.
let lastHeight = 0;
new ResizeObserver(() => {
  if (mode !== 'single') return;
  const height = Math.ceil(root.getBoundingClientRect().height);
  if (height !== lastHeight) {
    lastHeight = height;
    postToNative({ actionType: 'contentHeight', data: height });
  }
}).observe(root);

// Once "init" has gone out, the page warms up while the program answers it.
connectNative(() => {
  endWarmUp = warmUp();
});
postToNative({ actionType: 'init' });
