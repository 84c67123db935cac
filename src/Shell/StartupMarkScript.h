#pragma once

// The start-up benchmark's mark, run at the creation of each document of the chat page, and of its floor's
// empty page alike: once a message is in the transcript of the visible page, the wall-clock time (ms since
// the epoch) the next frame, the first to show it, was made is kept in window.__startMark. Timed in the
// page, so neither how often it is asked for nor what the page does after that frame changes the figure.
inline constexpr char kStartupMarkScript[] = R"js(
(() => {
  let seen = false;
  const check = () => {
    if (seen || document.visibilityState !== 'visible' || !document.querySelector('#transcript .msg')) return;
    seen = true;
    observer.disconnect();
    document.removeEventListener('visibilitychange', check);
    // A task of the highest priority queued from the frame's animation callback runs once the frame is
    // made, ahead of the page's own tasks.
    requestAnimationFrame(() => {
      const made = () => { window.__startMark = performance.timeOrigin + performance.now(); };
      if (window.scheduler && scheduler.postTask) scheduler.postTask(made, { priority: 'user-blocking' });
      else setTimeout(made);
    });
  };
  const observer = new MutationObserver(check);
  observer.observe(document, { childList: true, subtree: true });
  document.addEventListener('visibilitychange', check);
})();
)js";

// What the program asks the page until it answers a time.
inline constexpr char kStartupMarkQuestion[] = "window.__startMark || 0";
