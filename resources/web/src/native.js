// The one way the page talks to the program: messages posted to the native "toNative" object over
// the web channel. Messages posted before the channel is up are queued and sent in order.

let target = null;
const queue = [];

// `connected` runs once the channel is up and the messages queued before it have gone out.
export function connectNative(connected) {
  if (typeof window.QWebChannel !== 'function' || !window.qt || !window.qt.webChannelTransport) {
    return false;
  }
  // eslint-disable-next-line no-new
  new window.QWebChannel(window.qt.webChannelTransport, (channel) => {
    target = channel.objects.toNative || null;
    if (!target) return;
    while (queue.length) target.postMessage(queue.shift());
    if (connected) connected();
  });
  return true;
}

export function postToNative(body) {
  if (target) target.postMessage(body);
  else queue.push(body);
}
