// Does nothing. Its peak resident size under kestrova-pty-bench is the part
// of every tool's ru_maxrss that the fork itself brings: the kernel counts
// the harness's pages the child holds until it executes the tool.
int main() { return 0; }
