// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Names the naming rule of .clang-tidy must refuse, and two it must let through: run by
// scripts/check-tidy before the program is judged, so that an ignore pattern that lets everything
// through is seen. Not part of the build.

// Words joined by '_' that are not the original design's.
int get_the_value();
// No lower-case letter.
int ALLCAPS();
// A trailing '_' on a function.
int Foo_();
// A parameter of words joined by '_'.
int DoIt(int Some_Param);
// An event handler, a routine and its parameter of the original design: let through.
int cmdPost_Click();
int PostGLWorkDetail(int Frm);
