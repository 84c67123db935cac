// Keeps the end of the transcript in view while the reader is there. Whether the view follows is decided
// by the reader's own scrolling only: content growing below, or the view getting smaller (the input grew,
// a quote was added), leaves a view at the end at the end. A reader who scrolled up to read stays put.
//
// Messages out of view skip layout (`content-visibility`) and get their real height only once on screen,
// so one move to the end can land short: after a move the end is sought again on each frame until the
// heights hold still, and the scroll events of that settling are not taken for the reader's. Following
// content that grows at the end moves the view by a few lines, which brings no skipped message into view:
// the end is checked once more on the next frame only, so a streamed answer does not keep the page making
// frames between its pieces.
const NEAR_END_PX = 80;
const QUIET_FRAMES = 3;
const QUIET_FRAMES_FOLLOWING = 1;

export class ScrollFollow {
  // `shown`: whether the transcript is what the page shows (the quick-ask answer is read from its top).
  // `content`: the element whose size changes as messages come in or grow.
  constructor(shown, content, scroller = document.scrollingElement) {
    this.shown = shown;
    this.scroller = scroller;
    this.atEnd = true;
    this.quiet = 0;
    this.quietFrames = QUIET_FRAMES;
    this.frame = 0;
    this.keepFrame = 0;
    window.addEventListener('scroll', () => {
      if (this.frame) return;
      this.atEnd = this.distanceToEnd() < NEAR_END_PX;
    }, { passive: true });
    // The reader taking the scroll ends a settling at once: from there their scrolling decides.
    for (const type of ['wheel', 'keydown', 'mousedown', 'touchstart'])
      window.addEventListener(type, () => this.stopSettling(), { passive: true, capture: true });
    const resized = () => {
      if (this.shown()) this.follow();
    };
    window.addEventListener('resize', resized);
    new ResizeObserver(resized).observe(content);
  }

  distanceToEnd() {
    const s = this.scroller;
    return s.scrollHeight - s.scrollTop - s.clientHeight;
  }

  // After new content: to the end, if the view was there.
  follow() {
    if (this.atEnd) this.toEnd(QUIET_FRAMES_FOLLOWING);
  }

  // To the end whatever the reader did: a new transcript, a question just sent.
  toEnd(quietFrames = QUIET_FRAMES) {
    this.atEnd = true;
    this.quiet = 0;
    // A settling under way keeps the longer of the two waits.
    this.quietFrames = this.frame ? Math.max(this.quietFrames, quietFrames) : quietFrames;
    this.scroller.scrollTop = this.scroller.scrollHeight;
    if (!this.frame) this.frame = requestAnimationFrame(() => this.settle());
  }

  settle() {
    this.frame = 0;
    if (this.distanceToEnd() > 1) {
      this.scroller.scrollTop = this.scroller.scrollHeight;
      this.quiet = 0;
    } else {
      this.quiet += 1;
    }
    if (this.quiet < this.quietFrames) this.frame = requestAnimationFrame(() => this.settle());
  }

  stopSettling() {
    if (this.keepFrame) {
      cancelAnimationFrame(this.keepFrame);
      this.keepFrame = 0;
    }
    if (!this.frame) return;
    cancelAnimationFrame(this.frame);
    this.frame = 0;
  }

  // Content went in above `node`: `node` is put back `place` pixels below the view's top, now and on each
  // frame until the heights above it hold still (messages coming into view get their real height a frame
  // or more later, which the engine's own anchoring does not always make up for). The reader taking the
  // scroll ends it.
  keep(node, place) {
    if (this.keepFrame) cancelAnimationFrame(this.keepFrame);
    let quiet = 0;
    const step = () => {
      this.keepFrame = 0;
      if (!node.isConnected) return;
      const drift = node.offsetTop - this.scroller.scrollTop - place;
      if (Math.abs(drift) >= 1) {
        this.scroller.scrollTop += drift;
        quiet = 0;
      } else {
        quiet += 1;
      }
      if (quiet < QUIET_FRAMES) this.keepFrame = requestAnimationFrame(step);
    };
    step();
  }
}
