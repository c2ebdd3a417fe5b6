// The demo's content set-up: loading picture, effects on the timeline, music.
// The content set is not there yet, so the timeline stays empty.

void SetupDemo() {}
