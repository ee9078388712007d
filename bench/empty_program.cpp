// Does nothing. Its peak resident size under kestrova-pty-bench is the floor
// under every tool's ru_maxrss: the kernel reports the larger of the tool's
// own peak and what the forked child held of the harness until it executed
// the tool.
int main() { return 0; }
