// Reads each file named on the command line with godotenv.Read, as a Go program loading it would,
// and prints {"FILE": {"vars": {...}} or {"error": "..."}} as one JSON object.
package main

import (
	"encoding/json"
	"os"

	"github.com/joho/godotenv"
)

func main() {
	out := map[string]interface{}{}
	for _, path := range os.Args[1:] {
		vars, err := godotenv.Read(path)
		if err != nil {
			out[path] = map[string]string{"error": err.Error()}
		} else {
			out[path] = map[string]interface{}{"vars": vars}
		}
	}
	if err := json.NewEncoder(os.Stdout).Encode(out); err != nil {
		os.Exit(2)
	}
}
