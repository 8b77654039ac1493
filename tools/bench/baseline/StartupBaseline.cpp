// Does nothing: its run time is what loading the engine's shared libraries costs a process, the floor a
// one-frame run of the demo is measured against (tools/bench.sh).
int main()
{
    return 0;
}
