// The web-session route's own page script, used until the service configures one for its page: it offers
// no models and reports the page's chat as not usable, so the route stays unavailable.
(() => {
    const post = (title, content) =>
        window.webkit.messageHandlers.toNative.postMessage({ title, content: JSON.stringify(content) });
    window.getModels = () => post('chat-get-models', { models: [] });
    post('chat-state', { isChatUseable: false, isChatPath: false });
})();
