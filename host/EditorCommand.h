#pragma once
// `quillmere-host editor`: takes the arguments after the subcommand's name, returns the exit status.
int RunEditorCommand(int argc, char** argv);
