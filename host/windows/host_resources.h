// Resource ids of the stand-in host's own templates. They are compiled into every program that
// links hostapp, beside that program's own resources, so they keep clear of the test programs'
// ids.
#pragma once

// The MAXScript Listener, a modeless top-level dialog.
#define IDD_HOST_SCRIPT_LISTENER 9001
#define IDC_HOST_LISTENER_TEXT 9002

// The application's Video Post dialog: an image filter run over the frames of a PNG.
#define IDD_HOST_VIDEO_POST 9010
#define IDC_HOST_VP_FILTER 9011
#define IDC_HOST_VP_SETUP 9012
#define IDC_HOST_VP_ABOUT 9013
#define IDC_HOST_VP_INPUT 9014
#define IDC_HOST_VP_INPUT_BROWSE 9015
#define IDC_HOST_VP_MASK 9016
#define IDC_HOST_VP_MASK_BROWSE 9017
#define IDC_HOST_VP_FRAMES 9018
#define IDC_HOST_VP_OUTPUT 9019
#define IDC_HOST_VP_OUTPUT_BROWSE 9020
#define IDC_HOST_VP_RESULT 9021

// The application's Transform Type-In dialog: position, rotation in degrees and scale of the
// selection, each as x, y and z boxes in that order.
#define IDD_HOST_TRANSFORM 9030
#define IDC_HOST_TRANSFORM_POSITION_X 9031
#define IDC_HOST_TRANSFORM_POSITION_Y 9032
#define IDC_HOST_TRANSFORM_POSITION_Z 9033
#define IDC_HOST_TRANSFORM_ROTATION_X 9034
#define IDC_HOST_TRANSFORM_ROTATION_Y 9035
#define IDC_HOST_TRANSFORM_ROTATION_Z 9036
#define IDC_HOST_TRANSFORM_SCALE_X 9037
#define IDC_HOST_TRANSFORM_SCALE_Y 9038
#define IDC_HOST_TRANSFORM_SCALE_Z 9039
#define IDC_HOST_TRANSFORM_NOTE 9040
