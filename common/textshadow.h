#pragma once
// The drop shadow of drawn text: offset and opacity shared by every text
// drawing helper, the bitmap fonts and the shadow setting of labels and
// dialogs. A value stays until the next assignment.

// Alpha at which shadowed text itself is drawn (font bindings set it to their
// colour's alpha before they draw).
extern float ccTextAlpha;
// Opacity of the shadow relative to the text, and its offset in logical pixels.
extern float ccShadowTextAlpha;
extern float ccShadowTextDepthX;
extern float ccShadowTextDepthY;

int ccShadowTextSet(float depthX, float depthY, float alpha);
