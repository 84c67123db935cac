// Runs `steps` one per task, so what the page is asked meanwhile is handled between two of them, until
// they are done or the returned function is called; a step that returns true runs again in the next task.
// The next step is queued as a message to the page itself: timers nested this deep would each be held
// back 4 ms.
export function runInTasks(steps) {
  const channel = new MessageChannel();
  let next = 0;
  channel.port1.onmessage = () => {
    if (next >= steps.length) return;
    if (steps[next]() !== true) next++;
    if (next < steps.length) channel.port2.postMessage(null);
    else channel.port1.close();
  };
  channel.port2.postMessage(null);
  return () => {
    next = steps.length;
    channel.port1.close();
  };
}
