/*
 * Keeps the text and shadow settings as globals; ccShadowTextSet replaces the three shadow values,
 * not ccTextAlpha.
 */
#include "common/textshadow.h"

float ccTextAlpha = 1.0f;
float ccShadowTextAlpha = 0.5f;
float ccShadowTextDepthX = 1.0f;
float ccShadowTextDepthY = 1.0f;

int ccShadowTextSet(float depthX, float depthY, float alpha) {
  ccShadowTextDepthX = depthX;
  ccShadowTextDepthY = depthY;
  ccShadowTextAlpha = alpha;
  return 0;
}
